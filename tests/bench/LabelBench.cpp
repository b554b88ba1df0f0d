// What a label's text change costs, headless on the software renderer at a phone frame size:
// the new text laid out, rasterised and drawn once. The cases are the texts that change while
// a screen runs: the try-out exam clock ticking, a match score with its outline, a long
// wrapped question with a changing number, and a line mixing Arabic and an emoji, which go
// to the letter faces. Each is also drawn without a change, the floor of its text change.
//
//   build/tests/bench/label_bench [--benchmark_filter=clock]
//   build/tests/bench/label_bench --save=DIR | --compare=DIR
//
// --save writes the pixels of labels of every kind (outlined, wrapped, aligned, tinted, in
// other scripts, each after a text of another length) to DIR as PNG files; --compare draws
// the same labels and prints how far each is from the saved picture, so a change to the text
// drawing can be checked to keep the pictures.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kFont = "font/po.ttf";

struct LabelCase {
    const char* name;
    float size;
    float wrapWidth;  // 0: one free line
    int outline;
    engine::TextHAlignment align;
    std::string (*text)(int tick);
};

std::string twoDigits(int v) { return std::to_string(v / 10 % 10) + std::to_string(v % 10); }

std::string clockText(int tick) {
    const int left = 3600 - tick % 3600;
    return twoDigits(left / 3600) + ":" + twoDigits(left / 60 % 60) + ":" + twoDigits(left % 60);
}

std::string scoreText(int tick) { return std::to_string(tick % 100) + " - " + std::to_string(tick / 7 % 100); }

std::string questionText(int tick) {
    return std::to_string(1 + tick % 40) +
           ". Sebelum shalat kita wajib berwudhu terlebih dahulu. Wudhu dimulai dengan niat, lalu "
           "membasuh kedua telapak tangan, berkumur, membersihkan hidung, membasuh muka, kedua "
           "tangan sampai siku, mengusap kepala, membasuh telinga dan kedua kaki sampai mata kaki. "
           "Manakah yang dilakukan sesudah membasuh muka?";
}

std::string mixedText(int tick) {
    return "Bismillah \xd8\xa8\xd9\x90\xd8\xb3\xd9\x92\xd9\x85\xd9\x90 \xd8\xa7\xd9\x84\xd9\x84\xd9\x87\xd9\x90 "
           "\xf0\x9f\x98\x80 " +
           std::to_string(tick % 1000);
}

const LabelCase kCases[] = {
    {"clock", 48, 0, 0, engine::TextHAlignment::Left, clockText},
    {"scoreOutlined", 60, 0, 3, engine::TextHAlignment::Center, scoreText},
    {"wrappedQuestion", 36, 600, 0, engine::TextHAlignment::Center, questionText},
    {"mixedScripts", 40, 0, 0, engine::TextHAlignment::Left, mixedText},
};

// With `change` false the text stays: the floor, drawing the label's texture alone.
void textChange(benchmark::State& state, const LabelCase& c, bool change) {
    engine::RuntimeOptions options;
    options.headless = true;
    options.mute = true;
    options.width = 1080;
    options.height = 2340;
    if (!engine::Runtime::start(options)) {
        state.SkipWithError("the runtime did not start");
        return;
    }
    auto& director = engine::Director::instance();
    director.setDesignResolutionSize(768, 1280, engine::FitPolicy::FixedWidth);
    engine::Renderer& renderer = director.renderer();
    {
        auto label = engine::Label::createWithTTF(c.text(0), kFont, c.size, {c.wrapWidth, 0}, c.align);
        if (c.outline > 0) label->enableOutline({0, 0, 0, 255}, c.outline);
        label->setPosition(384, 640);
        std::vector<std::string> texts;
        for (int tick = 0; tick < 600; ++tick) texts.push_back(c.text(tick));
        renderer.beginFrame({255, 255, 255, 255});
        // The faces' glyphs are made on first use: not part of a change.
        for (size_t k = 0; k < 20; ++k) {
            label->setString(texts[texts.size() - 1 - k]);
            label->visit(renderer, engine::Transform::identity(), engine::DrawState{});
        }
        label->setString(texts[0]);
        label->visit(renderer, engine::Transform::identity(), engine::DrawState{});
        const unsigned before = label->rasterCount();
        size_t i = 0;
        for (auto _ : state) {
            if (change) label->setString(texts[++i % texts.size()]);
            label->visit(renderer, engine::Transform::identity(), engine::DrawState{});
            SDL_RenderFlush(renderer.sdl());  // the software renderer draws what it queued
        }
        state.counters["lines"] = static_cast<double>(label->getStringNumLines());
        state.counters["rasters_per_frame"] =
            static_cast<double>(label->rasterCount() - before) / static_cast<double>(state.iterations());
    }
    engine::Runtime::stop();
}

struct PictureCase {
    const char* name;
    const char* before;  // shown first, so the picture is drawn over a used texture
    const char* text;
    float size, wrapWidth;
    int outline;
    engine::TextHAlignment align;
    engine::Color4 color;
};

const PictureCase kPictures[] = {
    {"clock", "00:00:00", "01:59:58", 48, 0, 0, engine::TextHAlignment::Left, {255, 255, 255, 255}},
    {"score-outlined", "10 - 12", "7 - 3", 60, 0, 3, engine::TextHAlignment::Center, {255, 220, 0, 255}},
    {"thick-outline-translucent", "", "Soal 3 dari 10", 40, 0, 6, engine::TextHAlignment::Left, {40, 200, 90, 160}},
    {"wrapped-centre", "Pendek", "Sebelum shalat kita wajib berwudhu terlebih dahulu, dimulai dengan niat.", 36, 300, 0,
     engine::TextHAlignment::Center, {20, 20, 20, 255}},
    {"wrapped-right-outlined", "x", "Manakah yang dilakukan sesudah membasuh muka? Jawab dengan benar ya!", 30, 260, 2,
     engine::TextHAlignment::Right, {255, 255, 255, 255}},
    {"lines-and-descenders", "a", "gajah\njerapah\n\nqyp Agung", 44, 0, 0, engine::TextHAlignment::Left,
     {0, 0, 128, 255}},
    {"long-word", "", "Alhamdulillahirabbilalamin", 40, 150, 0, engine::TextHAlignment::Left, {255, 255, 255, 255}},
    {"arabic", "a",
     "Bismillah \xd8\xa8\xd9\x90\xd8\xb3\xd9\x92\xd9\x85\xd9\x90 \xd8\xa7\xd9\x84\xd9\x84\xd9\x87\xd9\x90 (1)", 40, 0,
     0, engine::TextHAlignment::Left, {255, 255, 255, 255}},
    {"arabic-outlined", "",
     "\xd8\xa7\xd9\x84\xd8\xad\xd9\x85\xd8\xaf \xd9\x84\xd9\x84\xd9\x87 ok", 40, 0, 3,
     engine::TextHAlignment::Center, {250, 250, 250, 255}},
    {"emoji-outlined", "long text first", "Hebat \xf0\x9f\x98\x80\xf0\x9f\x91\x8d!", 48, 0, 3,
     engine::TextHAlignment::Left, {255, 255, 255, 255}},
};

// The label's texture, as rasterised, in an ARGB8888 surface (null when there is none).
SDL_Surface* pictureOf(engine::Renderer& renderer, const PictureCase& c) {
    auto label = engine::Label::createWithTTF(c.before, kFont, c.size, {c.wrapWidth, 0}, c.align);
    if (c.outline > 0) label->enableOutline({90, 40, 10, 255}, c.outline);
    label->setTextColor(c.color);
    label->visit(renderer, engine::Transform::identity(), engine::DrawState{});
    label->setString(c.text);
    label->visit(renderer, engine::Transform::identity(), engine::DrawState{});
    const engine::Texture* texture = label->texture();
    if (!texture || !texture->sdl()) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture->sdl(), nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, texture->pixelsWide(), texture->pixelsHigh(), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out)
        for (int y = 0; y < out->h; ++y)
            std::copy_n(static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch, out->w * 4,
                        static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y) * out->pitch);
    SDL_UnlockTexture(texture->sdl());
    return out;
}

// Saves (compare false) or compares the pictures; the exit code is 0 when every picture
// was saved, or matched exactly.
int pictures(const std::string& dir, bool compare) {
    engine::RuntimeOptions options;
    options.headless = true;
    options.mute = true;
    options.width = 1080;
    options.height = 2340;
    if (!engine::Runtime::start(options)) return 2;
    auto& director = engine::Director::instance();
    director.setDesignResolutionSize(768, 1280, engine::FitPolicy::FixedWidth);
    std::filesystem::create_directories(dir);
    int failures = 0;
    for (const PictureCase& c : kPictures) {
        const std::string path = dir + "/" + c.name + ".png";
        SDL_Surface* now = pictureOf(director.renderer(), c);
        if (!now) {
            std::printf("%-28s no picture\n", c.name);
            ++failures;
            continue;
        }
        if (!compare) {
            if (IMG_SavePNG(now, path.c_str()) != 0) ++failures;
            std::printf("%-28s saved %dx%d\n", c.name, now->w, now->h);
            SDL_FreeSurface(now);
            continue;
        }
        SDL_Surface* loaded = IMG_Load(path.c_str());
        SDL_Surface* saved = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (!saved || saved->w != now->w || saved->h != now->h) {
            std::printf("%-28s size differs or no saved picture\n", c.name);
            ++failures;
        } else {
            long differing = 0, total = 0;
            int worst = 0;
            for (int y = 0; y < now->h; ++y)
                for (int x = 0; x < now->w; ++x) {
                    const auto at = [&](SDL_Surface* s) {
                        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                   static_cast<size_t>(y) * s->pitch + x * 4);
                    };
                    const uint32_t a = at(now), b = at(saved);
                    differing += a != b;
                    for (int shift = 0; shift < 32; shift += 8) {
                        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                        total += d;
                        worst = std::max(worst, d);
                    }
                }
            const double mean = static_cast<double>(total) / (4.0 * now->w * now->h);
            std::printf("%-28s %dx%d: %ld pixels differ, largest channel difference %d, mean %.4f\n", c.name, now->w,
                        now->h, differing, worst, mean);
            failures += differing > 0;
        }
        if (saved) SDL_FreeSurface(saved);
        if (loaded) SDL_FreeSurface(loaded);
        SDL_FreeSurface(now);
    }
    engine::Runtime::stop();
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--save=", 0) == 0) return pictures(arg.substr(7), false);
        if (arg.rfind("--compare=", 0) == 0) return pictures(arg.substr(10), true);
    }
    for (const LabelCase& c : kCases) {
        benchmark::RegisterBenchmark((std::string("Label/textChange/") + c.name).c_str(), textChange, c, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Label/drawOnly/") + c.name).c_str(), textChange, c, false)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
