#include "engine/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace fl::render {

namespace {
constexpr int kSettleFrames = 12;     // frames between two changes
constexpr double kHigh = 0.92;        // share of the budget that calls for less
constexpr double kLow = 0.6;          // share that leaves room for more
constexpr float kStepDown = 0.9f, kStepUp = 1.05f;
constexpr float kFewestLines = 360, kLowestFloor = 0.25f;
}  // namespace

float RenderScaleGovernor::floorFor(int screenHeight) {
    if (screenHeight <= 0) return 1;
    return std::clamp(kFewestLines / static_cast<float>(screenHeight), kLowestFloor, 1.0f);
}

void RenderScaleGovernor::setFloor(float floor) {
    if (!std::isfinite(floor)) return;
    floor_ = std::clamp(floor, kLowestFloor, 1.0f);
    scale_ = std::max(scale_, floor_);
}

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
