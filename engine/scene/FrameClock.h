#pragma once
// The frame clock: every frame is one animation interval long. Headless it moves only through
// advance(); windowed the real-time pacing below follows the performance counter.
#include <cstdint>

namespace engine {

class FrameClock {
public:
    // Frame accounting tolerates the rounding of summed float seconds.
    static constexpr double kSlack = 1e-7;

    // False, with a warning, for an interval that is not positive.
    bool setInterval(double seconds);
    double interval() const { return interval_; }

    // Adds `seconds` to what earlier calls left over and runs `runFrame(last)` for each whole
    // frame while `mayRun()` holds; `last` is true for the final frame of the batch.
    template <class MayRun, class RunFrame>
    void advance(double seconds, MayRun mayRun, RunFrame runFrame) {
        carry_ += seconds;
        while (carry_ + kSlack >= interval_ && mayRun()) {
            carry_ -= interval_;
            runFrame(carry_ + kSlack < interval_);
        }
        if (carry_ < 0) carry_ = 0;
    }

    // A frame has run its logic.
    void countFrame() {
        ++frames_;
        totalTime_ += interval_;
    }
    unsigned frameCount() const { return frames_; }
    double totalTime() const { return totalTime_; }

    void setInFrame(bool on) { inFrame_ = on; }
    bool isInFrame() const { return inFrame_; }
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    void setDrawingEnabled(bool on) { drawing_ = on; }
    bool isDrawingEnabled() const { return drawing_; }

    // --- real-time pacing (windowed) ---
    // Forgets the time owed so far (after a pause in the background).
    void restartRealTime();
    // True, and the frame is taken off what is owed, when real time has reached the next frame.
    bool realFrameDue();
    // Sleeps until the next frame is about due.
    void waitForRealFrame() const;
    // Sleeps without counting (a headless run in the background waits for the platform).
    static void idle(unsigned milliseconds);

    void reset() { *this = FrameClock{}; }

private:
    double interval_ = 1.0 / 60.0;
    double carry_ = 0;
    double totalTime_ = 0;
    unsigned frames_ = 0;
    bool inFrame_ = false;
    bool ended_ = false;
    bool drawing_ = true;
    uint64_t lastCounter_ = 0;
    double owed_ = 0;
};

}  // namespace engine
