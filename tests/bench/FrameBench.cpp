// Update plus render time of one frame of the sample scene scaled up (200 sprites, 20 labels),
// headless, against the same picture drawn with plain SDL calls in the same run. Prints the
// ratio at the end.
//
//   build/tests/bench/frame_bench [--benchmark_min_time=2]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "examples/sample/SampleScene.h"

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

// The same picture with SDL alone: what the engine costs on top of drawing.
struct PlainScene {
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* star = nullptr;
    SDL_Texture* panel = nullptr;
    SDL_Texture* button = nullptr;
    SDL_Texture* title = nullptr;
    SDL_Texture* paragraph = nullptr;
    TTF_Font* small = nullptr;
    TTF_Font* smallOutline = nullptr;
    int starW = 0, starH = 0, panelW = 0, panelH = 0, buttonW = 0, buttonH = 0;
    int frame = 0;

    SDL_Texture* load(const char* name, int& w, int& h) {
        SDL_Texture* t = IMG_LoadTexture(sdl, engine::FileUtils::instance().fullPathFor(name).c_str());
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return t;
    }

    SDL_Texture* text(TTF_Font* font, TTF_Font* outline, const std::string& s, int wrap = 0) {
        SDL_Color white{255, 255, 255, 255}, brown{150, 89, 17, 255};
        SDL_Surface* back = wrap ? TTF_RenderUTF8_Blended_Wrapped(outline, s.c_str(), brown, wrap)
                                 : TTF_RenderUTF8_Blended(outline, s.c_str(), brown);
        SDL_Surface* front = wrap ? TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, wrap)
                                  : TTF_RenderUTF8_Blended(font, s.c_str(), white);
        if (back && front) {
            SDL_Rect at{TTF_GetFontOutline(outline), TTF_GetFontOutline(outline), front->w, front->h};
            SDL_BlitSurface(front, nullptr, back, &at);
        }
        SDL_Texture* t = back ? SDL_CreateTextureFromSurface(sdl, back) : nullptr;
        SDL_FreeSurface(back);
        SDL_FreeSurface(front);
        return t;
    }

    void open(SDL_Renderer* renderer) {
        sdl = renderer;
        if (!TTF_WasInit()) TTF_Init();
        star = load(examples::kSampleStar, starW, starH);
        panel = load(examples::kSamplePanel, panelW, panelH);
        button = load(examples::kSampleButton, buttonW, buttonH);
        const std::string font = engine::FileUtils::instance().fullPathFor(examples::kSampleFont);
        TTF_Font* big = TTF_OpenFont(font.c_str(), 96);
        TTF_Font* bigOutline = TTF_OpenFont(font.c_str(), 96);
        TTF_SetFontOutline(bigOutline, 6);
        small = TTF_OpenFont(font.c_str(), 28);
        smallOutline = TTF_OpenFont(font.c_str(), 28);
        TTF_SetFontOutline(smallOutline, 2);
        title = text(big, bigOutline, "Nurvelo");
        paragraph = text(small, smallOutline, "Contoh adegan mesin permainan: gambar, panel, tulisan, tombol.", 520);
        TTF_CloseFont(big);
        TTF_CloseFont(bigOutline);
    }

    void close() {
        for (SDL_Texture* t : {star, panel, button, title, paragraph}) {
            if (t) SDL_DestroyTexture(t);
        }
        TTF_CloseFont(small);
        TTF_CloseFont(smallOutline);
    }

    void draw() {
        ++frame;
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawColor(sdl, 79, 195, 247, 255);
        SDL_Rect all{0, 0, 768, 1280};
        SDL_RenderFillRect(sdl, &all);
        for (int x = 0; x < 768; x += starW / 2) {
            SDL_Rect r{x, 1280 - 24 - starH / 2, starW / 2, starH / 2};
            SDL_RenderCopy(sdl, star, nullptr, &r);
        }
        // Nine pieces of the panel.
        const int cw = panelW / 3, ch = panelH / 3;
        const int xs[4] = {74, 74 + cw, 694 - cw, 694}, ys[4] = {570, 570 + ch, 990 - ch, 990};
        const int us[4] = {0, cw, panelW - cw, panelW}, vs[4] = {0, ch, panelH - ch, panelH};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                SDL_Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
                SDL_Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                SDL_RenderCopy(sdl, panel, &src, &dst);
            }
        }
        int w = 0, h = 0;
        SDL_QueryTexture(title, nullptr, nullptr, &w, &h);
        SDL_Rect tr{384 - w / 2, 150 - h / 2, w, h};
        SDL_RenderCopy(sdl, title, nullptr, &tr);
        SDL_QueryTexture(paragraph, nullptr, nullptr, &w, &h);
        SDL_Rect pr{384 - w / 2, 500 - h / 2, w, h};
        SDL_RenderCopy(sdl, paragraph, nullptr, &pr);
        for (int i = 0; i < 5; ++i) {
            SDL_Rect r{384 + (i - 2) * 120 - starW * 2 / 5, 800 - starH * 2 / 5, starW * 4 / 5, starH * 4 / 5};
            SDL_RenderCopy(sdl, star, nullptr, &r);
        }
        SDL_Rect br{384 - buttonW / 2, 1080 - buttonH / 2, buttonW, buttonH};
        SDL_RenderCopy(sdl, button, nullptr, &br);
        const double angle = std::fmod(frame * 3.0, 360.0);
        for (int i = 0; i < kSprites; ++i) {
            const int sw = starW * 3 / 10, sh = starH * 3 / 10;
            const int x = static_cast<int>((i % 20 + 0.5) * 768 / 20), y = 40 + (i / 20) * 70;
            SDL_Rect r{x - sw / 2, y - sh / 2, sw, sh};
            SDL_RenderCopyEx(sdl, star, nullptr, &r, angle, nullptr, SDL_FLIP_NONE);
        }
        for (int i = 0; i < kLabels; ++i) {
            SDL_Texture* t = text(small, smallOutline, std::to_string((frame + i) % 1000));
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            SDL_Rect r{static_cast<int>((i % 5 + 0.5) * 768 / 5) - w / 2, 1280 - 120 - (i / 5) * 50 - h / 2, w, h};
            SDL_RenderCopy(sdl, t, nullptr, &r);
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

// Keeps each run's time per frame so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                perFrame_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const {
        auto engine = perFrame_.find("BM_EngineFrame");
        auto plain = perFrame_.find("BM_PlainSdlFrame");
        if (engine == perFrame_.end() || plain == perFrame_.end() || plain->second <= 0) return;
        std::printf("engine frame / plain SDL frame: %.2f (%d sprites, %d labels)\n", engine->second / plain->second,
                    kSprites, kLabels);
    }

private:
    std::map<std::string, double> perFrame_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
