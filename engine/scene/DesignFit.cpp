#include "engine/scene/DesignFit.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

// A design dimension that fills the frame, rounded up as the fit requires; a hair over a
// whole number from rounding is not a whole unit more.
float fillDimension(float framePixels, float scale) { return std::ceil(framePixels / scale - 1e-4f); }

}  // namespace

bool DesignFit::setDesign(float width, float height, FitPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        logWarning("director: ignoring the design size %gx%g", static_cast<double>(width),
                   static_cast<double>(height));
        return false;
    }
    design_ = Size{width, height};
    policy_ = policy;
    designSet_ = true;
    return true;
}

bool DesignFit::fit(Size frame) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    const int frameW = static_cast<int>(frame.width), frameH = static_cast<int>(frame.height);
    viewport_ = PixelRect{0, 0, frameW, frameH};
    letterboxed_ = false;
    if (!designSet_) {
        scale_ = 1;
        winSize_ = frame;
        return true;
    }
    const bool fixedWidth = policy_ == FitPolicy::FixedWidth;
    scale_ = fixedWidth ? frame.width / design_.width : frame.height / design_.height;
    // The other side would show less than the design has: part of every layout would be
    // cut off, so the whole design is shown at the scale that fits instead.
    const float otherSide = fixedWidth ? frame.height / scale_ : frame.width / scale_;
    const float designOther = fixedWidth ? design_.height : design_.width;
    if (otherSide < designOther - 1e-3f) {
        letterboxed_ = true;
        scale_ = fixedWidth ? frame.height / design_.height : frame.width / design_.width;
        winSize_ = design_;
        const int w = std::min(frameW, static_cast<int>(std::lround(design_.width * scale_)));
        const int h = std::min(frameH, static_cast<int>(std::lround(design_.height * scale_)));
        viewport_ = PixelRect{(frameW - w) / 2, (frameH - h) / 2, w, h};
    } else if (fixedWidth) {
        winSize_ = Size{design_.width, fillDimension(frame.height, scale_)};
    } else {
        winSize_ = Size{fillDimension(frame.width, scale_), design_.height};
    }
    return true;
}

}  // namespace engine
