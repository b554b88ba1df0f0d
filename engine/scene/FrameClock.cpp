#include "engine/scene/FrameClock.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/Log.h"

namespace engine {

bool FrameClock::setInterval(double seconds) {
    if (!(seconds > 0)) {
        logWarning("director: ignoring the frame interval %g", seconds);
        return false;
    }
    interval_ = seconds;
    return true;
}

void FrameClock::restartRealTime() {
    lastCounter_ = SDL_GetPerformanceCounter();
    owed_ = 0;
}

bool FrameClock::realFrameDue() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t now = SDL_GetPerformanceCounter();
    owed_ += static_cast<double>(now - lastCounter_) / freq;
    lastCounter_ = now;
    // After a stall run a couple of frames to catch up, not the whole debt.
    owed_ = std::min(owed_, interval_ * 3);
    if (owed_ + kSlack < interval_) return false;
    owed_ -= interval_;
    return true;
}

void FrameClock::waitForRealFrame() const {
    // To the microsecond: whole milliseconds would wake early and poll the clock until due.
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, interval_ - owed_)));
}

void FrameClock::idle(unsigned milliseconds) { SDL_Delay(milliseconds); }

}  // namespace engine
