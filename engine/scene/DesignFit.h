#pragma once
// The design resolution and how it fits the frame: FixedWidth keeps the design width and
// stretches the design height to fill the frame (FixedHeight the other way round). A frame
// too wide for FixedWidth (too tall for FixedHeight) to show the whole design is letterboxed:
// the design is shown whole at the largest scale that fits, centred, with bars beside it
// (Director::setLetterboxBars says what they show), never stretched. Without a design size one unit is one pixel.
#include "engine/base/Geometry.h"

namespace engine {

enum class FitPolicy { FixedWidth, FixedHeight };

class DesignFit {
public:
    // False, with a warning, for a size that is not positive; the fit is kept then.
    bool setDesign(float width, float height, FitPolicy policy);
    // Fits the design to a frame of `frame` pixels; false (and nothing changes) for an empty frame.
    bool fit(Size frame);
    void reset() { *this = DesignFit{}; }

    // The visible design size and the pixels per design unit.
    Size winSize() const { return winSize_; }
    float scale() const { return scale_; }
    // The frame's pixels the visible area covers: the whole frame unless letterboxed.
    PixelRect viewport() const { return viewport_; }
    bool isLetterboxed() const { return letterboxed_; }

private:
    Size design_{768, 1280};
    FitPolicy policy_ = FitPolicy::FixedWidth;
    bool designSet_ = false;
    Size winSize_{768, 1280};
    float scale_ = 1;
    PixelRect viewport_{0, 0, 768, 1280};
    bool letterboxed_ = false;
};

}  // namespace engine
