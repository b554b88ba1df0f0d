#include "engine/scene/DesignFit.h"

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
    if (!designSet_) {
        scale_ = 1;
        winSize_ = frame;
    } else if (policy_ == FitPolicy::FixedWidth) {
        scale_ = frame.width / design_.width;
        winSize_ = Size{design_.width, fillDimension(frame.height, scale_)};
    } else {
        scale_ = frame.height / design_.height;
        winSize_ = Size{fillDimension(frame.width, scale_), design_.height};
    }
    return true;
}

}  // namespace engine
