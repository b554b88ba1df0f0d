// One frame (update plus draw) of every registered screen, headless on the software renderer,
// at two phone frame sizes, against a plain-SDL floor of the same size drawn in the same run:
// one full-screen picture plus as many draw calls as the screen's frame made, as many of them
// showing distinct text textures as the screen's did; and against a layered full-screen frame
// (the main menu's picture copied opaque, then blended over itself). Prints a table at the end.
//
//   build/tests/bench/screen_bench [--benchmark_min_time=1] [--benchmark_filter=MainMenu]
//
// Each screen is shown the way the program shows it: the game's own start-up on a fresh data
// folder, then the screen built from its factory and left past its entrance. A screen that
// moves on by itself while it is timed (the splash) is built again, untimed, and timing goes on.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/HostBridge.h"
#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/Runtime.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "host/desktop/GameBoot.h"
#include "tests/bench/FrameTimes.h"
#include "tests/support/TempDir.h"
#include "minigames/Basket.h"
#include "minigames/BirdClimb.h"
#include "minigames/FlappyScene.h"
#include "minigames/Soccer.h"
#include "minigames/MiniGame.h"
#include "tryout/AnswerRecord.h"
#include "tryout/Bermain2.h"
#include "tryout/Hasil.h"
#include "tryout/Pembahasan.h"
#include "tryout/Riwayat.h"

namespace {

struct FrameSize {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr FrameSize kSizes[] = {{768, 1280}, {1080, 2340}};

// Longer than any screen's entrance.
constexpr double kEntranceSeconds = 4.0;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// What one frame of a screen drew: the floor draws as much.
struct FrameCounts {
    size_t drawCalls = 0;
    size_t textTextures = 0;
};

std::string key(const screen::ScreenEntry& entry, FrameSize size) {
    return entry.name + "/" + size.name();
}

// Counts measured for each screen and size, filled by the screen's benchmark or, when that
// one did not run, by a look of its own.
std::map<std::string, FrameCounts>& countsByScreen() {
    static std::map<std::string, FrameCounts> counts;
    return counts;
}

engine::RuntimeOptions headless(FrameSize size, const std::string& dataDir) {
    engine::RuntimeOptions options;
    options.headless = true;
    options.mute = true;
    options.width = size.width;
    options.height = size.height;
    options.dataDir = dataDir;
    return options;
}

// The game's own start-up on a fresh device, as the program runs it with --skip-splash.
class GameRun {
public:
    explicit GameRun(FrameSize size) {
        started_ = engine::Runtime::start(headless(size, device_.path()));
        if (started_) bootGame(true);
    }
    ~GameRun() {
        engine::Runtime::stop();
        HostBridge::install(nullptr);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    bool started() const { return started_; }

private:
    test_support::TempDir device_;
    bool started_ = false;
};

// The play screen is measured on the bank's heaviest question: the longest text among those
// with a picture (or the longest of all when none has one).
void chooseHeaviestQuestion() {
    const auto subjects = QuestionBank::subjects();
    size_t best = 0;
    bool bestHasPicture = false;
    for (size_t i = 0; i < subjects.size(); ++i) {
        const auto questions = QuestionBank::questions(subjects[i].soal);
        for (size_t j = 0; j < questions.size(); ++j) {
            const Question& q = questions[j];
            size_t weight = q.pertanyaan.size() + q.jawaban_benar.size();
            for (const auto& wrong : q.jawaban) weight += wrong.size();
            const bool picture = q.image.has_value();
            if ((picture && !bestHasPicture) || (picture == bestHasPicture && weight > best)) {
                best = weight;
                bestHasPicture = picture;
                MyHelper::stage = static_cast<int>(i);
                MyHelper::soal = static_cast<int>(j);
            }
        }
    }
}

// A review of 20 items made of the bank's longest question and answer texts, three wrong.
std::string longestReview() {
    std::vector<Question> all;
    for (const Subject& subject : QuestionBank::subjects()) {
        for (const Question& q : QuestionBank::questions(subject.soal)) all.push_back(q);
    }
    std::sort(all.begin(), all.end(), [](const Question& a, const Question& b) {
        return a.pertanyaan.size() + a.jawaban_benar.size() > b.pertanyaan.size() + b.jawaban_benar.size();
    });
    std::vector<tryout::AnswerItem> items;
    for (size_t k = 0; k < all.size() && items.size() < 20; ++k) {
        const Question& q = all[k];
        std::string given = q.jawaban_benar;
        if (items.size() % 7 == 3 && !q.jawaban.empty()) given = q.jawaban.front();
        items.push_back({q.pertanyaan, q.jawaban_benar, given});
    }
    return tryout::recordXml(items);
}

// A history of `count` finished try-outs over eight subjects.
std::string longHistory(int count) {
    std::string record;
    for (int k = 0; k < count; ++k) {
        std::vector<int> scores;
        for (int i = 0; i < 8; ++i) scores.push_back(40 + (k * 7 + i * 13) % 61);
        record += StoredKeys::historyEntry("05 March 2026", scores);
    }
    return record;
}

// The history screen holding a thousand entries, measured beside the registered screens.
const screen::ScreenEntry& longRiwayat() {
    static const screen::ScreenEntry entry{"Riwayat1000", [] { return Riwayat::createScene(); }, false};
    return entry;
}

// What a screen needs chosen before it is built, as the screen before it would have.
void prepare(const screen::ScreenEntry& entry) {
    if (entry.name == "Bermain" || entry.name == "Bermain2") chooseHeaviestQuestion();
    if (entry.name == "Hasil") {
        Hasil::benar = 17;  // three stars and the rays
        Hasil::salah = 3;
    }
    if (entry.name == "Pembahasan") {
        static const std::string review = longestReview();
        Pembahasan::xml_pembahasan = review;
    }
    if (entry.name == "Riwayat1000") {
        static const std::string history = longHistory(1000);
        StoredKeys::setRiwayatTryout(history);
    }
}

// The game showing one screen past its entrance.
class ScreenRun {
public:
    ScreenRun(const screen::ScreenEntry& entry, FrameSize size) : game_(size), entry_(entry) {
        if (game_.started()) show();
    }

    // Builds the screen anew and lets its entrance finish; false when it is not showing then.
    bool show() {
        prepare(entry_);
        auto scene = entry_.create();
        scene_ = scene;
        engine::Director::instance().replaceScene(std::move(scene));
        engine::Director::instance().advance(kEntranceSeconds);  // its last frame is drawn
        return showing();
    }
    bool showing() const {
        const auto scene = scene_.lock();
        return scene && engine::Director::instance().getRunningScenePtr() == scene;
    }
    static FrameCounts lastFrame() {
        const engine::Renderer& renderer = engine::Director::instance().renderer();
        return {renderer.drawCallsThisFrame(), renderer.textTexturesThisFrame()};
    }

private:
    GameRun game_;
    const screen::ScreenEntry& entry_;
    std::weak_ptr<engine::Scene> scene_;
};

FrameCounts countsFor(const screen::ScreenEntry& entry, FrameSize size) {
    auto& counts = countsByScreen();
    if (auto it = counts.find(key(entry, size)); it != counts.end()) return it->second;
    ScreenRun run(entry, size);
    const FrameCounts seen = run.showing() ? ScreenRun::lastFrame() : FrameCounts{};
    counts[key(entry, size)] = seen;
    return seen;
}

// Building the screen and its first frame after the switch: what a tap that leads there costs.
void screenBuild(benchmark::State& state, const screen::ScreenEntry& entry, FrameSize size) {
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    director.advance(kEntranceSeconds);  // past the menu the start-up shows
    for (auto _ : state) {
        prepare(entry);
        director.replaceScene(entry.create());
        director.stepFrame();  // the switch happens in this frame, which draws the new screen
        state.PauseTiming();
        director.advance(0.5);  // the old scene goes before the next build
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = 0;
    state.counters["text_textures"] = 0;
    state.counters["rebuilt"] = 0;
}

// Entering a screen for the first time from the main menu: from the switch to the new screen's
// first drawn frame, its pictures decoded on the way (none of them read before, but for those
// the menu shows too). The menu is shown anew, untimed, before each entry.
void firstFrame(benchmark::State& state, const screen::ScreenEntry& entry, FrameSize size) {
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    const screen::ScreenEntry* menu = screen::findScreen("MainMenu");
    size_t decoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        minigame::toPortrait();
        director.replaceScene(menu->create());
        director.advance(0.5);  // the screen before it goes
        engine::TextureCache::instance().clear();
        director.replaceScene(menu->create());
        director.advance(kEntranceSeconds);
        prepare(entry);
        const size_t before = engine::Texture::filesDecoded();
        state.ResumeTiming();
        director.replaceScene(entry.create());
        director.stepFrame();  // the switch happens in this frame, which draws the new screen
        state.PauseTiming();
        decoded += engine::Texture::filesDecoded() - before;
        state.ResumeTiming();
    }
    state.counters["decoded"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = 0;
    state.counters["text_textures"] = 0;
    state.counters["rebuilt"] = 0;
}

void screenFrame(benchmark::State& state, const screen::ScreenEntry& entry, FrameSize size) {
    ScreenRun run(entry, size);
    if (!run.showing()) {
        state.SkipWithError((entry.name + " is not showing after its entrance").c_str());
        return;
    }
    auto& director = engine::Director::instance();
    director.setSkipUnchangedFrames(false);  // the cost of drawing the screen, every frame
    int rebuilt = 0;
    for (auto _ : state) {
        director.stepFrame();
        if (run.showing()) continue;
        state.PauseTiming();
        ++rebuilt;
        const bool back = run.show();
        state.ResumeTiming();
        if (!back) {
            state.SkipWithError((entry.name + " does not stay after being built again").c_str());
            break;
        }
    }
    const FrameCounts counts = ScreenRun::lastFrame();
    countsByScreen()[key(entry, size)] = counts;
    state.counters["draw_calls"] = static_cast<double>(counts.drawCalls);
    state.counters["text_textures"] = static_cast<double>(counts.textTextures);
    state.counters["rebuilt"] = rebuilt;
}

// The least an SDL program pays for as much drawing, written as a careful one would: pictures
// and text made once, scaled by the frame's pixels per design unit and filtered smoothly as
// the engine's are. The full-screen picture stands for the screen's fill; the other draw
// calls copy a small picture (the size of a nine-slice piece, most of a screen's calls).
class PlainFrame {
public:
    PlainFrame(SDL_Renderer* sdl, FrameSize size, float scale, FrameCounts counts)
        : sdl_(sdl), size_(size) {
        background_ = load("mainmenu/texture.png", backgroundW_, backgroundH_);
        picture_ = load("dot.png", pictureW_, pictureH_);
        pictureW_ = static_cast<int>(static_cast<float>(pictureW_) * scale);
        pictureH_ = static_cast<int>(static_cast<float>(pictureH_) * scale);
        pictures_ =
            counts.drawCalls > counts.textTextures ? counts.drawCalls - counts.textTextures : 0;
        if (!TTF_WasInit()) TTF_Init();
        const std::string font = engine::FileUtils::instance().fullPathFor("font/po.ttf");
        if (TTF_Font* face = TTF_OpenFont(font.c_str(), static_cast<int>(40 * scale))) {
            for (size_t i = 0; i < counts.textTextures; ++i)
                texts_.push_back(text(face, "Pengaturan " + std::to_string(i + 1)));
            TTF_CloseFont(face);
        }
    }
    ~PlainFrame() {
        for (SDL_Texture* t : texts_) SDL_DestroyTexture(t);
        for (SDL_Texture* t : {background_, picture_}) {
            if (t) SDL_DestroyTexture(t);
        }
    }
    PlainFrame(const PlainFrame&) = delete;
    PlainFrame& operator=(const PlainFrame&) = delete;

    bool ready() const { return background_ && picture_; }

    void draw() {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        SDL_RenderCopy(sdl_, background_, nullptr, nullptr);
        // Spread over the frame in a grid, as a screen's parts are.
        for (size_t i = 0; i < pictures_; ++i) {
            SDL_Rect r{static_cast<int>(i % 8) * size_.width / 8,
                       static_cast<int>(i / 8 % 20) * size_.height / 20, pictureW_, pictureH_};
            SDL_RenderCopy(sdl_, picture_, nullptr, &r);
        }
        for (size_t i = 0; i < texts_.size(); ++i) {
            int w = 0, h = 0;
            SDL_QueryTexture(texts_[i], nullptr, nullptr, &w, &h);
            SDL_Rect r{(size_.width - w) / 2, static_cast<int>(i % 12) * size_.height / 12, w, h};
            SDL_RenderCopy(sdl_, texts_[i], nullptr, &r);
        }
        SDL_RenderPresent(sdl_);
    }

private:
    SDL_Texture* load(const char* name, int& w, int& h) {
        SDL_Texture* t =
            IMG_LoadTexture(sdl_, engine::FileUtils::instance().fullPathFor(name).c_str());
        if (t) {
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }
    SDL_Texture* text(TTF_Font* face, const std::string& s) {
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(face, s.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(sdl_, surface) : nullptr;
        SDL_FreeSurface(surface);
        return t;
    }

    SDL_Renderer* sdl_;
    FrameSize size_;
    SDL_Texture* background_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    int backgroundW_ = 0, backgroundH_ = 0, pictureW_ = 0, pictureH_ = 0;
    size_t pictures_ = 0;
    std::vector<SDL_Texture*> texts_;
};

void floorFrame(benchmark::State& state, const screen::ScreenEntry& entry, FrameSize size) {
    const FrameCounts counts = countsFor(entry, size);  // before this run takes the engine
    // The game's start-up sets the design fit, so the floor scales its pictures as the screen
    // does; the floor then draws on the same renderer without running the game's frames.
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    PlainFrame plain(director.renderer().sdl(), size, director.getFrameScale(), counts);
    if (!plain.ready()) {
        state.SkipWithError("the floor's pictures could not be read");
        return;
    }
    for (auto _ : state) plain.draw();
    state.counters["draw_calls"] = static_cast<double>(counts.drawCalls + 1);
    state.counters["text_textures"] = static_cast<double>(counts.textTextures);
    state.counters["rebuilt"] = 0;  // the same columns as the screens' rows
}

// A second, fixed floor per frame size: a full frame of the main menu's own picture copied
// opaque, then blended over itself, into a plain surface. What any layered full-screen frame
// costs the software renderer at that size.
void layeredFloor(benchmark::State& state, FrameSize size) {
    SDL_Surface* menu = nullptr;
    {
        const screen::ScreenEntry* entry = screen::findScreen("MainMenu");
        if (!entry) {
            state.SkipWithError("no main menu to take the picture from");
            return;
        }
        ScreenRun run(*entry, size);
        SDL_Renderer* sdl = engine::Director::instance().renderer().sdl();
        menu = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!run.showing() || !menu ||
            SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, menu->pixels, menu->pitch) != 0) {
            if (menu) SDL_FreeSurface(menu);
            state.SkipWithError("the main menu's picture could not be read");
            return;
        }
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* plain = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* picture = plain ? SDL_CreateTextureFromSurface(plain, menu) : nullptr;
    if (picture) {
        for (auto _ : state) {
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(plain, picture, nullptr, nullptr);
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(plain, picture, nullptr, nullptr);
            SDL_RenderFlush(plain);
        }
    } else {
        state.SkipWithError("no plain software renderer");
    }
    state.counters["draw_calls"] = 2;
    state.counters["text_textures"] = 0;
    state.counters["rebuilt"] = 0;
    if (picture) SDL_DestroyTexture(picture);
    if (plain) SDL_DestroyRenderer(plain);
    if (target) SDL_FreeSurface(target);
    SDL_FreeSurface(menu);
}

// Runs `seconds` of frames, drawing every one (advance() draws only the last).
void drawEveryFrameFor(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) engine::Director::instance().stepFrame();
}

// The exam's switch to its next question: the old card and options narrow, the new ones are
// built and widen (half a second of frames, every one drawn).
void examSwitch(benchmark::State& state, FrameSize size) {
    const screen::ScreenEntry* entry = screen::findScreen("Bermain2");
    if (!entry) {
        state.SkipWithError("no exam screen");
        return;
    }
    ScreenRun run(*entry, size);
    auto& director = engine::Director::instance();
    director.setSkipUnchangedFrames(false);
    auto started = [&]() -> Bermain2* {
        engine::Scene* scene = director.getRunningScene();
        Bermain2* exam = nullptr;
        for (const auto& child : scene ? scene->getChildren() : std::vector<engine::NodePtr>{}) {
            if (auto* b = dynamic_cast<Bermain2*>(child.get())) exam = b;
        }
        if (exam) {
            exam->mulaiClick();
            director.advance(2.0);
        }
        return exam;
    };
    Bermain2* exam = run.showing() ? started() : nullptr;
    int switches = 0, rebuilt = 0;
    for (auto _ : state) {
        if (!exam) {
            state.SkipWithError("the exam is not showing");
            break;
        }
        exam->reload();
        drawEveryFrameFor(0.5);
        ++switches;
        if (run.showing() && switches % (Bermain2::kMaxQuestions - 1) != 0) continue;
        state.PauseTiming();  // the exam ran out of questions: a fresh one
        ++rebuilt;
        exam = run.show() ? started() : nullptr;
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = 0;
    state.counters["text_textures"] = 0;
    state.counters["rebuilt"] = rebuilt;
}

// A large translucent picture turning over a backdrop, a step every frame: what rays of light
// behind a result cost (one textured quad, turned on the CPU). The backdrop is the layered
// floor's picture; the turning one covers the width of the frame.
void turnedPicture(benchmark::State& state, FrameSize size) {
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    auto scene = engine::Scene::create();
    auto backdrop = engine::Sprite::create("mainmenu/texture.png");
    auto turning = engine::Sprite::create("result/box_win.png");
    if (!backdrop || !turning) {
        state.SkipWithError("the pictures are missing");
        return;
    }
    backdrop->setPosition(visible.width / 2, visible.height / 2);
    backdrop->setScale(std::max(visible.width / backdrop->getContentSize().width,
                                visible.height / backdrop->getContentSize().height));
    turning->setPosition(visible.width / 2, visible.height / 2);
    turning->setScale(visible.width / turning->getContentSize().width);
    scene->addChild(backdrop);
    scene->addChild(turning);
    director.replaceScene(scene);
    director.advance(1.0);
    director.setSkipUnchangedFrames(false);
    float degrees = 0;
    for (auto _ : state) {
        degrees += 0.5f;
        turning->setRotation(degrees);
        director.stepFrame();
    }
}

// The result's three-star show: every frame of its first four seconds (stars filling, bursts,
// the rays starting to turn), the screen built anew for each run of them.
void resultShow(benchmark::State& state, FrameSize size) {
    const screen::ScreenEntry* entry = screen::findScreen("Hasil");
    if (!entry) {
        state.SkipWithError("no result screen");
        return;
    }
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    director.advance(kEntranceSeconds);
    director.setSkipUnchangedFrames(false);
    constexpr int kShowFrames = 240;
    int frame = kShowFrames;
    for (auto _ : state) {
        if (frame == kShowFrames) {
            state.PauseTiming();
            prepare(*entry);
            director.replaceScene(entry->create());
            director.stepFrame();
            frame = 0;
            state.ResumeTiming();
        }
        director.stepFrame();
        ++frame;
    }
    const FrameCounts counts = ScreenRun::lastFrame();
    state.counters["draw_calls"] = static_cast<double>(counts.drawCalls);
    state.counters["text_textures"] = static_cast<double>(counts.textTextures);
    state.counters["rebuilt"] = 0;
}

// The games in play, a frame at a time (the physics step and the draw): basketball with a ball
// always in the air, flappy bee flying through its pairs as a perfect player would.
template <class T>
T* runningLayer() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

void basketInPlay(benchmark::State& state, FrameSize size) {
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    minigame::toLandscape();  // as the chooser does before the game
    director.replaceScene(Basket::createScene());
    director.advance(1.0);
    director.setSkipUnchangedFrames(false);
    for (auto _ : state) {
        Basket* basket = runningLayer<Basket>();
        if (!basket) {
            state.SkipWithError("the basketball game is not running");
            break;
        }
        if (basket->isHanging()) {
            auto* body = dynamic_cast<engine::PhysicsBody*>(basket->getBall()->getPhysicsBody());
            body->setEnabled(true);
            body->setVelocity({-400, 650});
        }
        director.stepFrame();
    }
}

// Holds the bee in the gap of the next pair, as a perfect player would; false once it crashed.
bool flyThroughGaps() {
    FlappyScene* flappy = runningLayer<FlappyScene>();
    if (!flappy || flappy->isOver()) return false;
    Bird& bee = *flappy->getBee();
    float y = engine::Director::instance().getVisibleSize().height / 2;
    for (const auto& gate : flappy->getPipe().gates()) {
        if (gate->getPositionX() > bee.GetPosition().x - 80) {
            y = gate->getPositionY();
            break;
        }
    }
    bee.SetPosition({bee.GetPosition().x, y});
    bee.verticalSpeed = 0;
    return true;
}

void flappyInPlay(benchmark::State& state, FrameSize size) {
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    director.replaceScene(FlappyScene::createScene());
    director.advance(1.0);
    director.input().touchBegan(1, {384, 640});
    director.input().touchEnded(1, {384, 640});
    for (int i = 0; i < 300 && flyThroughGaps(); ++i) director.stepFrame();  // the first pairs come
    director.setSkipUnchangedFrames(false);
    for (auto _ : state) {
        if (!flyThroughGaps()) {
            state.SkipWithError("the bee is not flying");
            break;
        }
        director.stepFrame();
    }
}

// Squirrel jump high in the shaft: lifted to floor 30 on the centre line, clear of the thorns,
// then climbing on at jumping speed with thorn groups and gems coming and going.
void keepClimbing(Bird& squirrel, float speed) {
    squirrel.SetPosition({engine::Director::instance().getVisibleSize().width / 2, squirrel.GetPosition().y});
    squirrel.verticalSpeed = speed;
}

// The squirrel of a game started with its play button; null when the game is not running.
Bird* startClimbing() {
    auto& director = engine::Director::instance();
    director.replaceScene(BirdClimb::createScene());
    director.advance(0.5);
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 play{visible.width / 2, visible.height / 2 - 185};
    director.input().touchBegan(1, play);
    director.input().touchEnded(1, play);
    director.advance(0.5);
    BirdClimb* climb = runningLayer<BirdClimb>();
    return climb ? climb->squirrel() : nullptr;
}

// Lifts the squirrel past floor line `floor` on the centre line, a frame (drawn) for every 400
// units; false when it died on the way.
bool liftToFloor(Bird& squirrel, int floor) {
    auto& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    const float line = visible.height + 100 + BirdClimb::kFloorHeight * static_cast<float>(floor - 1) + 1;
    for (float at = squirrel.GetPosition().y; at < line && !squirrel.dead;) {
        at = std::min(line, at + 400);
        squirrel.SetPosition({visible.width / 2, at});
        squirrel.verticalSpeed = 0;
        director.stepFrame();
    }
    return !squirrel.dead;
}

// Resident memory now and at its peak (Linux's VmRSS and VmHWM), MiB.
struct Resident {
    double now = 0, peak = 0;
};
Resident resident() {
    Resident r;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            long kb = 0;
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) r.now = static_cast<double>(kb) / 1024.0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) r.peak = static_cast<double>(kb) / 1024.0;
        }
        std::fclose(f);
    }
    return r;
}

void squirrelAtFloor30(benchmark::State& state, FrameSize size) {
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    Bird* climbing = startClimbing();
    if (!climbing) {
        state.SkipWithError("the squirrel game is not running");
        return;
    }
    Bird& squirrel = *climbing;
    const float floor30 = director.getVisibleSize().height + 100 + BirdClimb::kFloorHeight * 29 + 1;
    liftToFloor(squirrel, 30);
    director.setSkipUnchangedFrames(false);
    for (auto _ : state) {
        if (squirrel.dead) {
            state.SkipWithError("the squirrel died");
            break;
        }
        keepClimbing(squirrel, 600);
        director.stepFrame();
    }
    state.counters["floor"] = squirrel.GetPosition().y >= floor30 ? 30 : 0;
}

// Memory over a long climb: resident memory at floor 10 and at floor 500, every frame on the
// way drawn. What the shaft holds is what is near the camera, so the two differ by little.
// Run it alone (--benchmark_filter=play/BirdClimb-memory), so the peak is this climb's own.
void squirrelMemory(benchmark::State& state, FrameSize size) {
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    for (auto _ : state) {
        Bird* squirrel = startClimbing();
        if (!squirrel || !liftToFloor(*squirrel, 10)) {
            state.SkipWithError("the squirrel did not reach floor 10");
            return;
        }
        const Resident at10 = resident();
        if (!liftToFloor(*squirrel, 500)) {
            state.SkipWithError("the squirrel did not reach floor 500");
            return;
        }
        const Resident at500 = resident();
        state.counters["floor10_MiB"] = at10.now;
        state.counters["floor500_MiB"] = at500.now;
        state.counters["peak10_MiB"] = at10.peak;
        state.counters["peak500_MiB"] = at500.peak;
        state.counters["peak_growth_MiB"] = at500.peak - at10.peak;
    }
}

// The long run of play: the settings and the four games, each entered from the main menu and
// played a little (its first frames drawn), `cycles` times in one process. Reports the peak
// resident memory of the run (the process's peak is reset when it starts) and the pictures
// decoded: on the first round, when each is read for the first time, and on each later one.
//   screen_bench --benchmark_filter=long-play/1080x2340/160 --benchmark_counters_tabular=true
void longPlay(benchmark::State& state, FrameSize size) {
    const int cycles = static_cast<int>(state.range(0));
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    struct Visit {
        const char* screen;
        bool landscape;
    };
    constexpr Visit kRound[] = {{"Setting", false}, {"Soccer", true},     {"Basket", true},
                                {"FlappyScene", false}, {"BirdClimb", false}};
    const auto visit = [&](const char* name, bool landscape) {
        const screen::ScreenEntry* entry = screen::findScreen(name);
        if (!entry) return false;
        if (landscape)
            minigame::toLandscape();
        else
            minigame::toPortrait();
        director.replaceScene(entry->create());
        drawEveryFrameFor(0.25);
        director.advance(1.0);
        return true;
    };
    for (auto _ : state) {
        std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");  // "5": the peak starts again
        if (clear) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        engine::TextureCache::instance().resetStats();
        const size_t start = engine::Texture::filesDecoded();
        size_t afterFirst = start;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            for (const Visit& v : kRound) {
                if (!visit(v.screen, v.landscape) || !visit("MainMenu", false)) {
                    state.SkipWithError((std::string("cannot show ") + v.screen).c_str());
                    return;
                }
            }
            if (cycle == 0) afterFirst = engine::Texture::filesDecoded();
        }
        const size_t end = engine::Texture::filesDecoded();
        const Resident memory = resident();
        const auto pictures = engine::TextureCache::instance().stats();
        state.counters["peak_MiB"] = memory.peak;
        state.counters["end_MiB"] = memory.now;
        state.counters["decoded"] = static_cast<double>(end - start);
        state.counters["decoded_first_round"] = static_cast<double>(afterFirst - start);
        state.counters["decoded_a_later_round"] =
            cycles > 1 ? static_cast<double>(end - afterFirst) / (cycles - 1) : 0.0;
        state.counters["pictures_peak_MiB"] = static_cast<double>(pictures.peakBytes) / (1 << 20);
        state.counters["pictures_shown_peak_MiB"] = static_cast<double>(pictures.peakHeldBytes) / (1 << 20);
    }
}

// Soccer in play: the computer against a child who stands still, both bodies, the ball and
// its trail moving; a finished match is started again, untimed.
void soccerInPlay(benchmark::State& state, FrameSize size) {
    GameRun game(size);
    if (!game.started()) {
        state.SkipWithError("the headless renderer could not start");
        return;
    }
    auto& director = engine::Director::instance();
    auto start = [&director] {
        director.replaceScene(Soccer::createScene());
        director.advance(1.5);
    };
    start();
    director.setSkipUnchangedFrames(false);
    for (auto _ : state) {
        Soccer* soccer = runningLayer<Soccer>();
        if (!soccer) {
            state.SkipWithError("the soccer game is not running");
            break;
        }
        if (soccer->hasEnded()) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        director.stepFrame();
    }
}

// The physics step alone: 50 balls tumbling in a closed box, one frame of 1/60 s a step.
void physicsStep(benchmark::State& state) {
    auto world = engine::PhysicsWorld::create({0, -980});
    world->addBody(engine::PhysicsBody::createEdgeBox({1280, 768}, {}, 3, {640, 384}));
    for (int i = 0; i < 50; ++i) {
        auto ball = engine::PhysicsBody::createCircle(32, {1.0f, 0.8f, 0.5f});
        ball->setPosition({100.0f + static_cast<float>(i % 10) * 110, 100.0f + static_cast<float>(i / 10) * 120});
        ball->setVelocity({static_cast<float>((i * 37) % 400 - 200), 300});
        world->addBody(ball);
    }
    for (auto _ : state) world->step(1.0f / 60);
    state.counters["bodies"] = static_cast<double>(world->getAllBodies().size());
}

std::string layeredName(FrameSize size) { return "layered/" + size.name(); }

std::string buildName(const screen::ScreenEntry& entry, FrameSize size) { return "build/" + key(entry, size); }

std::string screenName(const screen::ScreenEntry& entry, FrameSize size) {
    return "screen/" + key(entry, size);
}
std::string floorName(const screen::ScreenEntry& entry, FrameSize size) {
    return "floor/" + key(entry, size);
}

void registerAll() {
    for (FrameSize size : kSizes) {
        benchmark::RegisterBenchmark(("play/Basket/" + size.name()).c_str(), basketInPlay, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("play/FlappyScene/" + size.name()).c_str(), flappyInPlay, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("play/BirdClimb-floor30/" + size.name()).c_str(), squirrelAtFloor30, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("play/BirdClimb-memory/" + size.name()).c_str(), squirrelMemory, size)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("play/Soccer/" + size.name()).c_str(), soccerInPlay, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("long-play/" + size.name()).c_str(), longPlay, size)
            ->Arg(5)  // a quick look
            ->Arg(160)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::RegisterBenchmark("physics/step/50-bodies", physicsStep)->Unit(benchmark::kMicrosecond);
    for (FrameSize size : kSizes)
        benchmark::RegisterBenchmark(layeredName(size).c_str(), layeredFloor, size)->Unit(benchmark::kMillisecond);
    for (FrameSize size : kSizes) {
        benchmark::RegisterBenchmark(("switch/Bermain2/" + size.name()).c_str(), examSwitch, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("show/Hasil/" + size.name()).c_str(), resultShow, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("turned/" + size.name()).c_str(), turnedPicture, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(screenName(longRiwayat(), size).c_str(), screenFrame, longRiwayat(), size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(buildName(longRiwayat(), size).c_str(), screenBuild, longRiwayat(), size)
            ->Unit(benchmark::kMillisecond);
    }
    for (const screen::ScreenEntry& entry : screen::registeredScreens()) {
        for (FrameSize size : kSizes) {
            benchmark::RegisterBenchmark(screenName(entry, size).c_str(), screenFrame, entry, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(floorName(entry, size).c_str(), floorFrame, entry, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(buildName(entry, size).c_str(), screenBuild, entry, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("first-frame/" + key(entry, size)).c_str(), firstFrame, entry, size)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

void printTable(const bench::FrameTimeReporter& times) {
    std::printf("\n%-16s %-10s %10s %10s %8s %12s %11s %9s %9s\n", "screen", "size", "ms/frame", "floor ms",
                "ratio", "% of 16.7ms", "layered ms", "x layered", "build ms");
    for (const screen::ScreenEntry& entry : screen::registeredScreens()) {
        for (FrameSize size : kSizes) {
            const double frame = times.ms(screenName(entry, size)),
                         floor = times.ms(floorName(entry, size));
            if (frame < 0) continue;
            std::printf("%-16s %-10s %10.2f ", entry.name.c_str(), size.name().c_str(), frame);
            if (floor > 0)
                std::printf("%10.2f %7.1fx ", floor, frame / floor);
            else
                std::printf("%10s %8s ", "-", "-");
            std::printf("%11.0f%% ", frame / kFrameBudgetMs * 100.0);
            const double layered = times.ms(layeredName(size));
            if (layered > 0)
                std::printf("%11.2f %8.1fx ", layered, frame / layered);
            else
                std::printf("%11s %9s ", "-", "-");
            const double build = times.ms(buildName(entry, size));
            if (build > 0)
                std::printf("%9.2f\n", build);
            else
                std::printf("%9s\n", "-");
        }
    }
    // Over the whole run: every screen at every size, each size with its own set of pictures.
    const auto pictures = engine::TextureCache::instance().stats();
    const auto faces = engine::FontCache::instance().stats();
    constexpr double kMiB = 1 << 20;
    std::printf("\npictures: at most %.1f MiB decoded (%.1f MiB of it shown at once, budget %.0f MiB); "
                "%zu let go (%.1f MiB)\n",
                static_cast<double>(pictures.peakBytes) / kMiB, static_cast<double>(pictures.peakHeldBytes) / kMiB,
                static_cast<double>(engine::TextureCache::instance().budget()) / kMiB, pictures.evictions,
                static_cast<double>(pictures.evictedBytes) / kMiB);
    std::printf("fonts: at most %zu faces open (limit %zu); %zu opened, %zu closed\n", faces.peakOpen,
                engine::FontCache::instance().maxFaces(), faces.opened, faces.evictions);
}

// With --costs: where each screen's frame time goes, by kind of draw and picture, over 30
// frames drawn one SDL call at a time (so the sum is above the benchmark's figure).
void printCosts(const std::string& only) {
    for (const screen::ScreenEntry& entry : screen::registeredScreens()) {
        if (!only.empty() && entry.name != only) continue;
        for (FrameSize size : kSizes) {
            ScreenRun run(entry, size);
            if (!run.showing()) continue;
            auto& director = engine::Director::instance();
            director.setSkipUnchangedFrames(false);
            engine::Renderer::CostProfile profile;
            director.renderer().setCostProfile(&profile);
            constexpr int kFrames = 30;
            for (int k = 0; k < kFrames && run.showing(); ++k) director.stepFrame();
            director.renderer().setCostProfile(nullptr);
            std::vector<std::pair<std::string, engine::DrawCost>> rows(profile.begin(), profile.end());
            std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
            double total = 0;
            for (const auto& row : rows) total += row.second.ms;
            std::printf("\n%s %s: %.2f ms a frame in SDL calls\n", entry.name.c_str(), size.name().c_str(), total / kFrames);
            for (size_t i = 0; i < rows.size() && i < 12; ++i)
                std::printf("  %8.3f ms %6.1f calls %9.0f px  %s\n", rows[i].second.ms / kFrames,
                            static_cast<double>(rows[i].second.calls) / kFrames, rows[i].second.pixels / kFrames,
                            rows[i].first.c_str());
        }
    }
}

// With --shots DIR: every screen at both sizes, 0.3 s and 1.1 s past its entrance (turning
// pictures at two angles), as DIR/<screen>-<size>-<ms>.png, to compare two builds' pictures.
void saveShots(const std::string& dir) {
    for (const screen::ScreenEntry& entry : screen::registeredScreens()) {
        for (FrameSize size : kSizes) {
            ScreenRun run(entry, size);
            if (!run.showing()) continue;
            auto& director = engine::Director::instance();
            director.setSkipUnchangedFrames(false);
            double shown = 0;
            for (double at : {0.3, 1.1}) {
                director.advance(at - shown);
                shown = at;
                const std::string path = dir + "/" + entry.name + "-" + size.name() + "-" +
                                         std::to_string(static_cast<int>(at * 1000)) + ".png";
                if (!engine::ScreenCapture::savePng(director.renderer().sdl(), path))
                    std::fprintf(stderr, "could not save %s\n", path.c_str());
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--shots") {
        saveShots(argv[2]);
        return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "--costs") {
        printCosts(argc >= 3 ? argv[2] : "");
        return 0;
    }
    registerAll();
    benchmark::Initialize(&argc, argv);
    bench::FrameTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    return 0;
}
