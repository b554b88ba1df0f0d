// Update plus render time of one frame of the sample scene scaled up (200 turning sprites, 20
// labels changing every frame), headless on SDL's software renderer, against the same picture
// drawn with plain SDL calls in the same run, and the time of a name label changing its text.
// Prints the ratio of the two frames at the end (medians when repeated).
//
//   build/tests/bench/frame_bench [--benchmark_filter=Frame] [--benchmark_min_time=2]
//                                 [--benchmark_repetitions=4 --benchmark_enable_random_interleaving=true]
//   build/tests/bench/frame_bench --compare=DIR [--fault=NAME]
//
// --compare draws one frame both ways with the stars turned 45 degrees, saves DIR/engine.png,
// DIR/plain.png and DIR/diff.png, prints how far the pictures differ outside the turned stars
// and under them, and exits non-zero when they are not the same within the bounds given at
// compare() below. --fault draws the plain side's turned stars wrong on purpose (the names are
// in kStarFaults), to show that the comparison notices.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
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
// careful SDL program would draw it, asking SDL for exactly what the engine asks: the same
// copies with the same rectangles (edges rounded to whole pixels; the turned stars as near
// their exact place as SDL's whole-pixel turning allows), blend modes, smooth
// filtering and colour and alpha mods, the opaque background filled unblended, and each text
// made into a texture only when it changes.
constexpr float kWidth = 768, kHeight = 1280;
// The turning stars: 20 to a row across the screen, the rows 70 pixels apart from 40 down.
constexpr int kColumns = 20;
constexpr float kRowStep = 70, kFirstRow = 40;

// A way of drawing the turned stars wrong on purpose, to show that --compare notices it.
struct StarFault {
    const char* name = "";
    int only = -1;       // this star alone, or all
    double degrees = 0;  // turned this much further
    bool upright = false;
    float dx = 0, dy = 0;  // moved by these many pixels
    Uint8 alpha = 255;
    SDL_Color tint{255, 255, 255, 255};
};

const StarFault kStarFaults[] = {
    {.name = "upright", .upright = true},
    {.name = "other-way", .degrees = -90},
    {.name = "frame-behind", .degrees = -3},
    {.name = "half-frame-behind", .degrees = -1.5},
    {.name = "left", .dx = -1},
    {.name = "right", .dx = 1},
    {.name = "up", .dy = -1},
    {.name = "down", .dy = 1},
    {.name = "half-right", .dx = 0.5f},
    {.name = "faded", .alpha = 224},
    {.name = "faded-less", .alpha = 240},
    {.name = "tinted", .tint = {255, 224, 224, 255}},
    {.name = "tinted-less", .tint = {255, 240, 240, 255}},
    {.name = "one-upright", .only = 47, .upright = true},
    {.name = "one-other-way", .only = 47, .degrees = -90},
};

// SDL turns a copy about the middle of its rectangle, in whole pixels. Of the two whole sizes
// around `size`, the one whose middle can sit nearer `centre`, at the nearest whole position.
void snapTurned(float centre, float size, int& at, int& whole) {
    float best = 2;
    for (const float w : {std::floor(size), std::ceil(size)}) {
        const auto a = static_cast<int>(std::lround(centre - w / 2));
        const float off = std::abs(static_cast<float>(a) + w / 2 - centre);
        if (off < best) {
            best = off;
            at = a;
            whole = static_cast<int>(w);
        }
    }
}

// A face for text laid out as the sample's design has it: lines 1.2 times the size apart with
// the letters' ink centred in them, an optional ring drawn by a second, outlined face.
struct PlainFont {
    TTF_Font* face = nullptr;
    TTF_Font* ring = nullptr;  // changing a face's outline drops its glyph cache, so two faces
    int outline = 0;
    int lineH = 0, baseline = 0;  // the line box and the baseline in it
    int above = 0, below = 0;     // how far the glyph surfaces reach out of the first and last box

    void open(const std::string& file, int size, int ringWidth) {
        face = TTF_OpenFont(file.c_str(), size);
        if (!face) return;
        outline = ringWidth;
        if (outline > 0) {
            ring = TTF_OpenFont(file.c_str(), size);
            if (ring) TTF_SetFontOutline(ring, outline);
        }
        int inkUp = 0, inkDown = 0;
        for (char c : std::string("bdfhklgjpqy")) {
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            if (TTF_GlyphMetrics32(face, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance) != 0) continue;
            inkUp = std::max(inkUp, maxY);
            inkDown = std::max(inkDown, -minY);
        }
        lineH = std::max(static_cast<int>(std::lround(1.2f * static_cast<float>(size))), inkUp + inkDown + 1);
        baseline = (lineH - inkUp - inkDown) / 2 + inkUp;
        above = std::max(0, TTF_FontAscent(face) - baseline);
        below = std::max(0, baseline - TTF_FontDescent(face) - lineH);
    }

    void close() {
        if (face) TTF_CloseFont(face);
        if (ring) TTF_CloseFont(ring);
    }

    // Greedy wrapping at spaces to `wrap` pixels (0: one line).
    std::vector<std::string> lines(const std::string& text, int wrap) const {
        auto width = [&](const std::string& s) {
            int w = 0;
            TTF_SizeUTF8(face, s.c_str(), &w, nullptr);
            return w;
        };
        if (wrap <= 0 || width(text) <= wrap) return {text};
        std::vector<std::string> out;
        std::string line;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t at = std::min(text.find(' ', start), text.size());
            const std::string word = text.substr(start, at - start);
            const std::string trial = line.empty() ? word : line + " " + word;
            if (line.empty() || width(trial) <= wrap) {
                line = trial;
            } else {
                out.push_back(line);
                line = word;
            }
            start = at + 1;
        }
        out.push_back(line);
        return out;
    }
};

// A text in one texture, made again when the text changes: each line's ring, then each line's
// letters, blended onto a surface cleared to the colour under them at zero alpha (blending
// onto that gives the colours unchanged).
struct PlainText {
    PlainText() = default;
    PlainText(const PlainFont* f, SDL_Color fill, SDL_Color ringFill = {}, int wrapWidth = 0)
        : font(f), colour(fill), ringColour(ringFill), wrap(wrapWidth) {}

    const PlainFont* font = nullptr;
    SDL_Color colour{}, ringColour{};
    int wrap = 0;
    std::string shown;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0, blockH = 0;

    void set(SDL_Renderer* sdl, const std::string& text) {
        if (texture && text == shown) return;
        shown = text;
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        if (!font || !font->face) return;
        const std::vector<std::string> lines = font->lines(text, wrap);
        std::vector<int> widths;
        int widest = 0;
        for (const std::string& line : lines) {
            int lw = 0;
            TTF_SizeUTF8(font->face, line.c_str(), &lw, nullptr);
            widths.push_back(lw);
            widest = std::max(widest, lw);
        }
        const int ring = font->outline;
        const int n = static_cast<int>(lines.size());
        w = widest + 2 * ring;
        blockH = n * font->lineH + 2 * ring;
        h = font->above + blockH + font->below;
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!block) return;
        const SDL_Color under = font->ring ? ringColour : colour;
        SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, under.r, under.g, under.b, 0));
        for (int pass = font->ring ? 0 : 1; pass < 2; ++pass) {
            for (int i = 0; i < n; ++i) {
                SDL_Surface* s = pass == 0 ? TTF_RenderUTF8_Blended(font->ring, lines[i].c_str(), ringColour)
                                           : TTF_RenderUTF8_Blended(font->face, lines[i].c_str(), colour);
                if (!s) continue;
                const int grow = pass == 0 ? ring : 0;
                const int baseline = font->above + ring + i * font->lineH + font->baseline;
                SDL_Rect at{(widest - widths[i]) / 2 + ring - grow, baseline - TTF_FontAscent(font->face) - grow, 0, 0};
                SDL_BlitSurface(s, nullptr, block, &at);
                SDL_FreeSurface(s);
            }
        }
        texture = SDL_CreateTextureFromSurface(sdl, block);
        SDL_FreeSurface(block);
        if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }

    // Centred on (x, y) in pixels, its line boxes centred there.
    void draw(SDL_Renderer* sdl, float x, float y) const {
        if (!texture) return;
        const SDL_Rect r{static_cast<int>(std::lround(x - static_cast<float>(w) / 2)),
                         static_cast<int>(std::lround(y - static_cast<float>(blockH) / 2)) - font->above, w, h};
        SDL_RenderCopy(sdl, texture, nullptr, &r);
    }

    void close() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
};

struct PlainScene {
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* star = nullptr;
    SDL_Texture* panel = nullptr;
    SDL_Texture* button = nullptr;
    PlainFont big, mid, small, body;
    PlainText title, paragraph, counter;
    std::vector<PlainText> numbers;
    int starW = 0, starH = 0, panelW = 0, panelH = 0, buttonW = 0, buttonH = 0;
    int frame = 0;
    bool turnedStars = true;  // false: the picture under them
    StarFault fault;

    SDL_Texture* load(const char* name, int& w, int& h) {
        SDL_Texture* t = IMG_LoadTexture(sdl, engine::FileUtils::instance().fullPathFor(name).c_str());
        if (t) {
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    void open(SDL_Renderer* renderer) {
        sdl = renderer;
        if (!TTF_WasInit()) TTF_Init();
        star = load(examples::kSampleStar, starW, starH);
        panel = load(examples::kSamplePanel, panelW, panelH);
        button = load(examples::kSampleButton, buttonW, buttonH);
        const std::string font = engine::FileUtils::instance().fullPathFor(examples::kSampleFont);
        big.open(font, 96, 6);
        mid.open(font, 44, 4);
        small.open(font, 28, 2);
        body.open(font, 34, 0);
        const SDL_Color white{255, 255, 255, 255}, brown{150, 89, 17, 255};
        title = PlainText{&big, white, brown};
        title.set(sdl, "Nurvelo");
        counter = PlainText{&mid, white, brown};
        counter.set(sdl, "Ketukan: 0");
        paragraph = PlainText{&body, SDL_Color{59, 42, 20, 255}, {}, 520};
        paragraph.set(sdl,
                      "Contoh adegan mesin permainan: gambar, panel yang bisa direntangkan, tulisan "
                      "bergaris tepi yang turun baris sendiri, tombol, gerakan yang halus, dan suara "
                      "saat tombol diketuk.");
        numbers.assign(kLabels, PlainText{&small, white, brown});
    }

    void close() {
        for (SDL_Texture* t : {star, panel, button}) {
            if (t) SDL_DestroyTexture(t);
        }
        for (PlainText* t : {&title, &paragraph, &counter}) t->close();
        for (PlainText& t : numbers) t.close();
        for (PlainFont* f : {&big, &mid, &small, &body}) f->close();
    }

    // The whole picture, or the part `src` of it, over the pixel box with these edges.
    void copy(SDL_Texture* t, const SDL_Rect* src, float x0, float y0, float x1, float y1) {
        const SDL_Rect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                         static_cast<int>(std::lround(x1) - std::lround(x0)),
                         static_cast<int>(std::lround(y1) - std::lround(y0))};
        SDL_RenderCopy(sdl, t, src, &r);
    }

    // Centred on (x, y), scaled by k.
    void copyCentred(SDL_Texture* t, int w, int h, float x, float y, float k) {
        const float hw = static_cast<float>(w) * k / 2, hh = static_cast<float>(h) * k / 2;
        copy(t, nullptr, x - hw, y - hh, x + hw, y + hh);
    }

    void draw() {
        ++frame;
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // An opaque fill, unblended (the window leaves blending on).
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 79, 195, 247, 255);
        const SDL_Rect all{0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight)};
        SDL_RenderFillRect(sdl, &all);

        // The band of stars at half size along the bottom, faded: twice the screen's width of
        // the picture repeated, the last copy cut.
        SDL_SetTextureAlphaMod(star, 160);
        const float bandBottom = kHeight - 24, bandTop = bandBottom - static_cast<float>(starH) / 2;
        for (int u = 0; u < 2 * static_cast<int>(kWidth); u += starW) {
            const int end = std::min(2 * static_cast<int>(kWidth), u + starW);
            const SDL_Rect src{0, 0, end - u, starH};
            copy(star, &src, static_cast<float>(u) / 2, bandTop, static_cast<float>(end) / 2, bandBottom);
        }
        SDL_SetTextureAlphaMod(star, 255);

        // The panel, 620 by 420 centred at (384, 500): corners kept, the rest stretched.
        const int cw = panelW / 3, ch = panelH / 3;
        const int xs[4] = {74, 74 + cw, 694 - cw, 694}, ys[4] = {290, 290 + ch, 710 - ch, 710};
        const int us[4] = {0, cw, panelW - cw, panelW}, vs[4] = {0, ch, panelH - ch, panelH};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const SDL_Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
                const SDL_Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                SDL_RenderCopy(sdl, panel, &src, &dst);
            }
        }
        paragraph.draw(sdl, 384, 480);
        for (int i = 0; i < 5; ++i) copyCentred(star, starW, starH, 384.0f + static_cast<float>(i - 2) * 120, 800, 0.8f);
        counter.draw(sdl, 384, 930);
        copyCentred(button, buttonW, buttonH, 384, 1080, 1);
        title.draw(sdl, 384, 150);

        // The turning stars, 0.3 of the picture, half a turn a second at 60 frames a second.
        // SDL would cut their exact rectangles (44.99998 by 43.2, their middles at fifths of a
        // pixel) to whole pixels by truncation and turn them about the cut one's middle, about
        // a pixel off; so they are snapped to whole pixels here as near their place as can be.
        const double angle = std::fmod(frame * 3.0, 360.0);
        const float sw = static_cast<float>(starW) * 0.3f, sh = static_cast<float>(starH) * 0.3f;
        for (int i = 0; turnedStars && i < kSprites; ++i) {
            const bool wrong = fault.only < 0 || fault.only == i;
            const float x = (static_cast<float>(i % kColumns) + 0.5f) * kWidth / kColumns + (wrong ? fault.dx : 0);
            const float y = kFirstRow + static_cast<float>(i / kColumns) * kRowStep + (wrong ? fault.dy : 0);
            SDL_Rect r{};
            snapTurned(x, sw, r.x, r.w);
            snapTurned(y, sh, r.y, r.h);
            const bool tinted = wrong && (fault.alpha != 255 || fault.tint.r != 255 || fault.tint.g != 255 ||
                                          fault.tint.b != 255);
            if (tinted) {
                SDL_SetTextureColorMod(star, fault.tint.r, fault.tint.g, fault.tint.b);
                SDL_SetTextureAlphaMod(star, fault.alpha);
            }
            SDL_RenderCopyEx(sdl, star, nullptr, &r, !wrong ? angle : fault.upright ? 0 : angle + fault.degrees,
                             nullptr, SDL_FLIP_NONE);
            if (tinted) {
                SDL_SetTextureColorMod(star, 255, 255, 255);
                SDL_SetTextureAlphaMod(star, 255);
            }
        }
        for (int i = 0; i < kLabels; ++i) {
            numbers[static_cast<size_t>(i)].set(sdl, std::to_string((frame + i) % 1000));
            numbers[static_cast<size_t>(i)].draw(sdl, (static_cast<float>(i % 5) + 0.5f) * kWidth / 5,
                                                 kHeight - 120 - static_cast<float>(i / 5) * 50);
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

// A pixel is far from the other picture's when a channel is apart by more than this.
constexpr int kFar = 32;
// Outside the turned stars, drawn alike, the two pictures agree to 0.05 of a level per channel
// on average with no pixel far apart (what is left is the rounding of text edges composited by
// SDL's blit and by the engine). The smallest fault tried, one text a pixel too low, puts 0.24 %
// of these pixels far apart; the band left unfaded 2.8 %. So the bounds sit well above the first
// and below the second.
constexpr double kMeanTolerance = 0.25;
constexpr double kFarTolerance = 0.0005;

// Under the turned stars the pictures cannot agree so closely: the engine places a turned
// picture at its exact corners and samples it once, bilinearly, while SDL scales the copy to
// whole pixels and then turns it, the plain stars up to a fifth of a pixel off and a pixel wider
// or taller, with softer edges that come out darker. There the two are compared blurred over a
// box of 7 by 7 pixels, which leaves out how the edges are sampled but keeps where a star is,
// how far it is turned and its colour. The stars' region is every pixel the plain stars change
// and kStarReach around them.
constexpr int kStarReach = 2;
constexpr int kStarBlur = 3;  // the box's pixels on each side of the middle one
constexpr int kStarFar = 16;  // a blurred pixel is far apart when a channel differs by more
// Drawn alike, the blurred stars differ by 3.1 per channel on average (the engine's 2.7 lighter)
// with 0.6 % of their pixels far apart, and one star by at most 2.1 %. Drawn a frame behind,
// the stars have 8.5 % far apart; a pixel off 12-20 %; half a frame behind 2.7 %, half a pixel
// off 4.1 %; faded to 240 in 255 the mean becomes 5.2, tinted to 240 in 255 on green and blue
// 9.0. One star alone left upright has 60 % of its pixels far apart, turned the other way 49 %
// (with all of them so, the least for one star is 33 % and 26 %).
constexpr double kStarMeanTolerance = 4.5;
constexpr double kStarFarTolerance = 0.02;
constexpr double kOneStarFarTolerance = 0.10;

int channel(uint32_t argb, int c) { return static_cast<int>((argb >> (16 - 8 * c)) & 0xFF); }

// The mean of each channel over the box of kStarBlur pixels around (x, y), cut by the edges.
void blurred(const engine::Pixels& p, int x, int y, double out[3]) {
    int sum[3] = {0, 0, 0}, n = 0;
    for (int v = std::max(0, y - kStarBlur); v <= std::min(p.height - 1, y + kStarBlur); ++v) {
        for (int u = std::max(0, x - kStarBlur); u <= std::min(p.width - 1, x + kStarBlur); ++u, ++n) {
            for (int c = 0; c < 3; ++c) sum[c] += channel(p.at(u, v), c);
        }
    }
    for (int c = 0; c < 3; ++c) out[c] = static_cast<double>(sum[c]) / n;
}

// The turned star whose place (x, y) is nearest to.
int nearestStar(int x, int y) {
    const int column = std::clamp(static_cast<int>(static_cast<float>(x) / (kWidth / kColumns)), 0, kColumns - 1);
    const int row = std::clamp(static_cast<int>(std::lround((static_cast<float>(y) - kFirstRow) / kRowStep)), 0,
                               kSprites / kColumns - 1);
    return row * kColumns + column;
}

// Draws frame `frames` both ways (the engine's clock has then ticked that many times), the plain
// side's turned stars drawn with `fault`, saves DIR/engine.png, DIR/plain.png and DIR/diff.png
// (outside the stars far pixels white, near ones grey; the stars' region dark grey, its far
// blurred pixels white) and checks that the pictures agree; non-zero when they do not.
int compare(const std::string& dir, int frames, const StarFault& fault) {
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
    plain.fault = fault;
    plain.frame = frames - 1;
    plain.draw();
    const engine::Pixels plainShot = engine::ScreenCapture::read(sdl);
    engine::ScreenCapture::savePng(plainShot, dir + "/plain.png");
    plain.turnedStars = false;
    plain.frame = frames - 1;
    plain.draw();
    const engine::Pixels underShot = engine::ScreenCapture::read(sdl);
    plain.close();
    engine::Runtime::stop();

    if (engineShot.empty() || plainShot.empty() || underShot.empty() || engineShot.width != plainShot.width ||
        engineShot.height != plainShot.height || underShot.width != plainShot.width ||
        underShot.height != plainShot.height) {
        std::printf("cannot compare: the frames could not be read\n");
        return 1;
    }
    const int w = engineShot.width, h = engineShot.height;
    auto index = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };
    std::vector<uint8_t> starRegion(engineShot.argb.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (plainShot.at(x, y) == underShot.at(x, y)) continue;
            for (int v = std::max(0, y - kStarReach); v <= std::min(h - 1, y + kStarReach); ++v) {
                for (int u = std::max(0, x - kStarReach); u <= std::min(w - 1, x + kStarReach); ++u)
                    starRegion[index(u, v)] = 1;
            }
        }
    }

    double sum[3] = {0, 0, 0}, starSum[3] = {0, 0, 0};  // red, green, blue
    size_t outside = 0, far = 0, starFar = 0;
    std::vector<size_t> eachStar(kSprites, 0), eachStarFar(kSprites, 0);
    engine::Pixels diff = engineShot;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = index(x, y);
            double most = 0;
            if (starRegion[i]) {
                double a[3], b[3];
                blurred(engineShot, x, y, a);
                blurred(plainShot, x, y, b);
                for (int c = 0; c < 3; ++c) {
                    starSum[c] += std::abs(a[c] - b[c]);
                    most = std::max(most, std::abs(a[c] - b[c]));
                }
                const auto star = static_cast<size_t>(nearestStar(x, y));
                ++eachStar[star];
                if (most > kStarFar) ++starFar, ++eachStarFar[star];
                diff.argb[i] = most > kStarFar ? 0xFFFFFFFFu : 0xFF404040u;
                continue;
            }
            ++outside;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(channel(engineShot.argb[i], c) - channel(plainShot.argb[i], c));
                sum[c] += d;
                most = std::max(most, static_cast<double>(d));
            }
            if (most > kFar) ++far;
            diff.argb[i] = most > kFar ? 0xFFFFFFFFu : most > 0 ? 0xFF808080u : 0xFF000000u;
        }
    }
    engine::ScreenCapture::savePng(diff, dir + "/diff.png");

    const double n = static_cast<double>(std::max<size_t>(outside, 1));
    const double mean[3] = {sum[0] / n, sum[1] / n, sum[2] / n};
    const double farShare = static_cast<double>(far) / n;
    const size_t inStars = engineShot.argb.size() - outside;
    const double ns = static_cast<double>(std::max<size_t>(inStars, 1));
    const double starMean[3] = {starSum[0] / ns, starSum[1] / ns, starSum[2] / ns};
    const double starFarShare = static_cast<double>(starFar) / ns;
    double worstStar = 0;
    int worst = 0;
    for (int s = 0; s < kSprites; ++s) {
        const auto k = static_cast<size_t>(s);
        const double share =
            static_cast<double>(eachStarFar[k]) / static_cast<double>(std::max<size_t>(eachStar[k], 1));
        if (share > worstStar) worstStar = share, worst = s;
    }
    std::printf("frame %d (stars turned %.0f degrees%s%s)\n", frames, std::fmod(frames * 3.0, 360.0),
                *fault.name ? ", plain stars " : "", fault.name);
    std::printf("outside the turned stars: mean difference red %.3f green %.3f blue %.3f; %zu of %zu pixels (%.3f %%) "
                "apart by more than %d\n",
                mean[0], mean[1], mean[2], far, outside, farShare * 100, kFar);
    std::printf("the turned stars blurred: mean difference red %.3f green %.3f blue %.3f; %zu of %zu pixels (%.3f %%) "
                "apart by more than %d, at most %.3f %% of one star's (star %d)\n",
                starMean[0], starMean[1], starMean[2], starFar, inStars, starFarShare * 100, kStarFar,
                worstStar * 100, worst);
    bool same = true;
    if (std::max({mean[0], mean[1], mean[2]}) >= kMeanTolerance || farShare >= kFarTolerance) {
        std::printf("the pictures differ outside the turned stars: allowed are a mean under %.2f and under %.2f %% "
                    "of the pixels far apart\n",
                    kMeanTolerance, kFarTolerance * 100);
        same = false;
    }
    if (std::max({starMean[0], starMean[1], starMean[2]}) >= kStarMeanTolerance || starFarShare >= kStarFarTolerance ||
        worstStar >= kOneStarFarTolerance) {
        std::printf("the turned stars differ: allowed are a mean under %.2f, under %.2f %% of their pixels far apart "
                    "and under %.2f %% of any one star's\n",
                    kStarMeanTolerance, kStarFarTolerance * 100, kOneStarFarTolerance * 100);
        same = false;
    }
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Frame 135: the stars stand at 45 degrees, as far from upright as they turn.
        if (arg.rfind("--compare=", 0) != 0) continue;
        StarFault fault;
        for (int j = 1; j < argc; ++j) {
            const std::string other = argv[j];
            if (other.rfind("--fault=", 0) != 0) continue;
            const auto named = std::find_if(std::begin(kStarFaults), std::end(kStarFaults),
                                            [&](const StarFault& f) { return other.substr(8) == f.name; });
            if (named == std::end(kStarFaults)) {
                std::printf("no fault named %s\n", other.substr(8).c_str());
                return 2;
            }
            fault = *named;
        }
        return compare(arg.substr(10), 135, fault);
    }
    benchmark::Initialize(&argc, argv);
    bench::FrameTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter);
    benchmark::Shutdown();
    return 0;
}
