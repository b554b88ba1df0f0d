/*
 * Times a draw between two renderer flushes and adds its milliseconds, call count and pixels to
 * the profile entry for its key.
 */
#include "engine/render/CostClock.h"

#include <SDL.h>

#include "engine/render/Texture.h"

namespace engine {

uint64_t CostClock::startTiming() {
    SDL_RenderFlush(sdl_);
    return SDL_GetPerformanceCounter();
}

void CostClock::addTime(uint64_t start, const char* kind, const char* how, const Texture* texture, double pixels) {
    SDL_RenderFlush(sdl_);
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    // The first use of a key creates a zeroed entry; draws without a texture share "-".
    DrawCost& cost = (*profile_)[std::string(kind) + how + " " + (texture ? texture->name() : std::string("-"))];
    cost.ms += ms;
    cost.calls += 1;
    cost.pixels += pixels;
}

}  // namespace engine
