#include "engine/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace fl::render {

namespace {
constexpr int kSettleFrames = 12;     // frames between two changes
constexpr double kHigh = 0.92;        // share of the budget that calls for less
constexpr double kLow = 0.6;          // share that leaves room for more
constexpr float kStepDown = 0.9f, kStepUp = 1.05f;
}  // namespace

float RenderScaleGovernor::frameCost(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return scale_;
    smoothed_ = frames_++ == 0 ? seconds : smoothed_ * 0.8 + seconds * 0.2;
    if (++sinceChange_ < kSettleFrames) return scale_;
    float next = scale_;
    if (smoothed_ > budget_ * kHigh) {
        // Cost follows the pixels drawn, the square of the scale.
        const float wanted = static_cast<float>(std::sqrt(budget_ * kHigh / smoothed_)) * scale_;
        next = std::min(scale_ * kStepDown, wanted);
    } else if (smoothed_ < budget_ * kLow) {
        next = scale_ * kStepUp;
    }
    next = std::clamp(next, floor_, 1.0f);
    if (next != scale_) {
        scale_ = next;
        sinceChange_ = 0;
    }
    return scale_;
}

}  // namespace fl::render
