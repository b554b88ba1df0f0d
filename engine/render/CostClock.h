#pragma once
// Where the drawing time goes. While a profile is set, every SDL call a backend makes is run
// at once and timed, and its time added under "<kind><how> <texture>"; without one a call
// just runs, at no cost. For benchmarks and profiling.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

struct SDL_Renderer;

namespace engine {

class Texture;

struct DrawCost {
    double ms = 0;
    long calls = 0;
    double pixels = 0;  // destination area in pixels, as drawn (bounding boxes)
};

using CostProfile = std::map<std::string, DrawCost>;

class CostClock {
public:
    explicit CostClock(SDL_Renderer* sdl) : sdl_(sdl) {}

    void setProfile(CostProfile* profile) { profile_ = profile; }

    // Runs `draw` (one SDL call); `how` is added to the kind ("-cpu").
    template <class Draw>
    void timed(const char* kind, const Texture* texture, double pixels, Draw&& draw) {
        timed(kind, texture, pixels, "", std::forward<Draw>(draw));
    }
    template <class Draw>
    void timed(const char* kind, const Texture* texture, double pixels, const char* how, Draw&& draw) {
        if (!profile_) {
            draw();
            return;
        }
        const uint64_t start = startTiming();
        draw();
        addTime(start, kind, how, texture, pixels);
    }

private:
    // Both flush the renderer first, so the time is that of this call's pixels alone.
    uint64_t startTiming();
    void addTime(uint64_t start, const char* kind, const char* how, const Texture* texture, double pixels);

    SDL_Renderer* sdl_;
    CostProfile* profile_ = nullptr;
};

}  // namespace engine
