// Update plus render time of one frame of the sample scene scaled up (200 sprites, 20 labels),
// headless, against the same picture drawn with plain SDL calls in the same run. Prints the
// ratio at the end.
//
//   build/tests/bench/frame_bench [--benchmark_min_time=2] [--benchmark_repetitions=5]
//   build/tests/bench/frame_bench --compare=DIR
//
// --compare draws the same frame both ways, saves DIR/engine.png and DIR/plain.png and prints
// how many pixels differ, so the two sides can be checked to draw the same picture.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/runtime/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "examples/sample/SampleScene.h"
#include "tests/bench/FrameTimes.h"

namespace {

constexpr int kSprites = 200;
constexpr int kLabels = 20;

void startHeadless() {
    engine::RuntimeOptions options;
    options.headless = true;
    options.mute = true;
    options.width = 768;
    options.height = 1280;
    engine::Runtime::start(options);
    engine::Director::instance().setDesignResolutionSize(768, 1280, engine::FitPolicy::FixedWidth);
}

void BM_EngineFrame(benchmark::State& state) {
    startHeadless();
    auto& director = engine::Director::instance();
    director.runWithScene(examples::makeSampleScene({kSprites, kLabels}));
    director.advance(2.0);  // past the entrance
    for (auto _ : state) director.stepFrame();
    engine::Runtime::stop();
}

// The same picture with SDL alone: what the engine costs on top of drawing. Written as a
// careful SDL program would: static text made once, pictures filtered smoothly like the
// engine's, the scaled band faded like the sample's.
struct PlainScene {
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* star = nullptr;
    SDL_Texture* panel = nullptr;
    SDL_Texture* button = nullptr;
    SDL_Texture* title = nullptr;
    SDL_Texture* paragraph = nullptr;
    SDL_Texture* counter = nullptr;
    TTF_Font* small = nullptr;
    TTF_Font* smallOutline = nullptr;
    int starW = 0, starH = 0, panelW = 0, panelH = 0, buttonW = 0, buttonH = 0;
    int frame = 0;

    SDL_Texture* load(const char* name, int& w, int& h) {
        SDL_Texture* t = IMG_LoadTexture(sdl, engine::FileUtils::instance().fullPathFor(name).c_str());
        if (t) {
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    SDL_Texture* text(TTF_Font* font, TTF_Font* outline, const std::string& s) {
        SDL_Color white{255, 255, 255, 255}, brown{150, 89, 17, 255};
        SDL_Surface* back = TTF_RenderUTF8_Blended(outline, s.c_str(), brown);
        SDL_Surface* front = TTF_RenderUTF8_Blended(font, s.c_str(), white);
        if (back && front) {
            SDL_Rect at{TTF_GetFontOutline(outline), TTF_GetFontOutline(outline), front->w, front->h};
            SDL_BlitSurface(front, nullptr, back, &at);
        }
        SDL_Texture* t = back ? SDL_CreateTextureFromSurface(sdl, back) : nullptr;
        SDL_FreeSurface(back);
        SDL_FreeSurface(front);
        return t;
    }

    // Opens the face twice, the second one outlined (changing a face's outline drops its
    // glyph cache).
    static void openPair(const std::string& file, int size, int outline, TTF_Font*& face, TTF_Font*& ring) {
        face = TTF_OpenFont(file.c_str(), size);
        ring = TTF_OpenFont(file.c_str(), size);
        if (ring) TTF_SetFontOutline(ring, outline);
    }

    void open(SDL_Renderer* renderer) {
        sdl = renderer;
        if (!TTF_WasInit()) TTF_Init();
        star = load(examples::kSampleStar, starW, starH);
        panel = load(examples::kSamplePanel, panelW, panelH);
        button = load(examples::kSampleButton, buttonW, buttonH);
        const std::string font = engine::FileUtils::instance().fullPathFor(examples::kSampleFont);
        TTF_Font *big = nullptr, *bigOutline = nullptr, *mid = nullptr, *midOutline = nullptr;
        openPair(font, 96, 6, big, bigOutline);
        openPair(font, 44, 4, mid, midOutline);
        openPair(font, 28, 2, small, smallOutline);
        title = text(big, bigOutline, "Nurvelo");
        counter = text(mid, midOutline, "Ketukan: 0");
        TTF_Font* body = TTF_OpenFont(font.c_str(), 34);
        TTF_SetFontWrappedAlign(body, TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* lines = TTF_RenderUTF8_Blended_Wrapped(
            body,
            "Contoh adegan mesin permainan: gambar, panel yang bisa direntangkan, tulisan "
            "bergaris tepi yang turun baris sendiri, tombol, gerakan yang halus, dan suara "
            "saat tombol diketuk.",
            SDL_Color{59, 42, 20, 255}, 520);
        paragraph = lines ? SDL_CreateTextureFromSurface(sdl, lines) : nullptr;
        SDL_FreeSurface(lines);
        for (TTF_Font* f : {big, bigOutline, mid, midOutline, body}) TTF_CloseFont(f);
        for (SDL_Texture* t : {title, counter, paragraph}) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }

    void close() {
        for (SDL_Texture* t : {star, panel, button, title, paragraph, counter}) {
            if (t) SDL_DestroyTexture(t);
        }
        TTF_CloseFont(small);
        TTF_CloseFont(smallOutline);
    }

    void drawCentred(SDL_Texture* t, int x, int y) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        SDL_Rect r{x - w / 2, y - h / 2, w, h};
        SDL_RenderCopy(sdl, t, nullptr, &r);
    }

    void draw() {
        ++frame;
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // An opaque fill, unblended, as the engine does it (the window leaves blending on).
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 79, 195, 247, 255);
        SDL_Rect all{0, 0, 768, 1280};
        SDL_RenderFillRect(sdl, &all);
        SDL_SetTextureAlphaMod(star, 160);
        for (int x = 0; x < 768; x += starW / 2) {
            SDL_Rect r{x, 1280 - 24 - starH / 2, starW / 2, starH / 2};
            SDL_RenderCopy(sdl, star, nullptr, &r);
        }
        SDL_SetTextureAlphaMod(star, 255);
        // Nine pieces of the panel, centred at (384, 500).
        const int cw = panelW / 3, ch = panelH / 3;
        const int xs[4] = {74, 74 + cw, 694 - cw, 694}, ys[4] = {290, 290 + ch, 710 - ch, 710};
        const int us[4] = {0, cw, panelW - cw, panelW}, vs[4] = {0, ch, panelH - ch, panelH};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                SDL_Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
                SDL_Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                SDL_RenderCopy(sdl, panel, &src, &dst);
            }
        }
        drawCentred(paragraph, 384, 480);
        for (int i = 0; i < 5; ++i) {
            SDL_Rect r{384 + (i - 2) * 120 - starW * 2 / 5, 800 - starH * 2 / 5, starW * 4 / 5, starH * 4 / 5};
            SDL_RenderCopy(sdl, star, nullptr, &r);
        }
        drawCentred(counter, 384, 930);
        drawCentred(button, 384, 1080);
        drawCentred(title, 384, 150);
        const double angle = std::fmod(frame * 3.0, 360.0);
        for (int i = 0; i < kSprites; ++i) {
            const int sw = starW * 3 / 10, sh = starH * 3 / 10;
            const int x = static_cast<int>((i % 20 + 0.5) * 768 / 20), y = 40 + (i / 20) * 70;
            SDL_Rect r{x - sw / 2, y - sh / 2, sw, sh};
            SDL_RenderCopyEx(sdl, star, nullptr, &r, angle, nullptr, SDL_FLIP_NONE);
        }
        for (int i = 0; i < kLabels; ++i) {
            SDL_Texture* t = text(small, smallOutline, std::to_string((frame + i) % 1000));
            drawCentred(t, static_cast<int>((i % 5 + 0.5) * 768 / 5), 1280 - 120 - (i / 5) * 50);
            SDL_DestroyTexture(t);
        }
        SDL_RenderPresent(sdl);
    }
};

void BM_PlainSdlFrame(benchmark::State& state) {
    startHeadless();
    PlainScene plain;
    plain.open(engine::Director::instance().renderer().sdl());
    for (auto _ : state) plain.draw();
    plain.close();
    engine::Runtime::stop();
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond);

// A name label that changes its text every frame, as typing does: layout, rasterising and the
// frame, for text in the label's own face and for text whose letters come from the Arabic and
// emoji faces (shaped, put in reading order, pictures scaled).
void BM_LabelChange(benchmark::State& state) {
    struct Kind {
        const char* name;
        const char* texts[2];
    };
    static const Kind kinds[] = {
        {"latin", {"Muhammad R.", "Siti Nur A."}},
        {"arabic", {"أحمد عبد الرحمن", "عَبْدُالرَّحْمَن"}},
        {"emoji", {"😀🌙⭐👍🏽", "👩🏽‍🏫🇮🇩❤️"}},
        {"mixed", {"Ali 😀 أحمد", "Siti 👍🏽 عمر"}},
    };
    const Kind& kind = kinds[state.range(0)];
    state.SetLabel(kind.name);
    startHeadless();
    auto& director = engine::Director::instance();
    auto scene = engine::Scene::create();
    auto label = engine::Label::createWithTTF(kind.texts[0], "font/po.ttf", 36);
    label->setPosition(384, 640);
    label->setFitWidth(190);
    scene->addChild(label);
    director.runWithScene(scene);
    director.stepFrame();
    int i = 0;
    for (auto _ : state) {
        label->setString(kind.texts[++i % 2]);
        director.stepFrame();
    }
    engine::Runtime::stop();
}
BENCHMARK(BM_LabelChange)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void printRatio(const bench::FrameTimeReporter& times) {
    const double engine = times.ms("BM_EngineFrame"), plain = times.ms("BM_PlainSdlFrame");
    if (engine < 0 || plain <= 0) return;
    std::printf("engine frame / plain SDL frame: %.2f (%d sprites, %d labels)\n", engine / plain, kSprites,
                kLabels);
}

// Frame `frames` of both sides (the engine's clock has then ticked that many times).
int compare(const std::string& dir, int frames) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    startHeadless();
    auto& director = engine::Director::instance();
    director.runWithScene(examples::makeSampleScene({kSprites, kLabels}));
    director.advance((frames - 1) / 60.0);
    director.stepFrame();
    const engine::Pixels engineShot = engine::ScreenCapture::read(director.renderer().sdl());
    engine::ScreenCapture::savePng(engineShot, dir + "/engine.png");
    engine::Runtime::stop();

    startHeadless();
    PlainScene plain;
    SDL_Renderer* sdl = engine::Director::instance().renderer().sdl();
    plain.open(sdl);
    plain.frame = frames - 1;
    plain.draw();
    const engine::Pixels plainShot = engine::ScreenCapture::read(sdl);
    engine::ScreenCapture::savePng(plainShot, dir + "/plain.png");
    plain.close();
    engine::Runtime::stop();

    if (engineShot.empty() || plainShot.empty() || engineShot.width != plainShot.width ||
        engineShot.height != plainShot.height) {
        std::printf("cannot compare: the frames could not be read\n");
        return 1;
    }
    size_t differ = 0;
    for (size_t i = 0; i < engineShot.argb.size(); ++i) {
        const uint32_t a = engineShot.argb[i], b = plainShot.argb[i];
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) {
                ++differ;
                break;
            }
        }
    }
    std::printf("frame %d: %zu of %zu pixels differ by more than 8 in a channel\n", frames, differ,
                engineShot.argb.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Frame 131: the stars stand at 30 degrees, so rotation is compared too.
        if (arg.rfind("--compare=", 0) == 0) return compare(arg.substr(10), 131);
    }
    benchmark::Initialize(&argc, argv);
    bench::FrameTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter);
    benchmark::Shutdown();
    return 0;
}
