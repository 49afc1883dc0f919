#include "engine/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace fl::render {

namespace {
constexpr int kSettleFrames = 12;    // frames at a step before its mean counts
constexpr double kHigh = 0.92;       // a mean over this share of the budget calls for less
constexpr double kLow = 0.7;         // a mean under it, for a calm while, lets it try more
constexpr double kVeryLow = 0.45;    // ...even a step that failed not long ago
constexpr long kWarmFrames = 60;     // frames at the start that are not counted
constexpr double kHitch = 2.5;       // a frame this many times the mean is a hitch, not load
constexpr int kCalmFrames = 300;
constexpr double kOverShare = 0.007;  // frames over the budget a step may leave (under 1%, for chance)
constexpr int kWindow = 1200;        // frames over are counted afresh this often
constexpr long kFirstBan = 1800;     // frames a step that failed waits, doubling each time
constexpr int kBanDoublings = 3;
constexpr float kFewestLines = 360, kLowestFloor = 0.25f;

float scaleOf(int step) { return step <= 1 ? 1.0f : 1.0f - 0.1f * static_cast<float>(step - 1); }

// More frames over the budget than a step that keeps to its share would
// show by chance (two standard deviations and two frames of slack).
bool tooManyOver(int over, int frames) {
    const double expected = kOverShare * frames;
    return over >= 3 && over > expected + 2 * std::sqrt(expected) + 2;
}
}  // namespace

float RenderScaleGovernor::floorFor(int screenHeight) {
    if (screenHeight <= 0) return 1;
    return std::clamp(kFewestLines / static_cast<float>(screenHeight), kLowestFloor, 1.0f);
}

void RenderScaleGovernor::setFloor(float floor) {
    if (!std::isfinite(floor)) return;
    floor_ = std::clamp(floor, kLowestFloor, 1.0f);
    // The first step that the floor clamps stands for it.
    const int atFloor = 1 + static_cast<int>(std::ceil((1.0f - floor_) * 10.0f - 1e-3f));
    step_ = std::min(step_, atFloor);
    scale_ = std::max(scaleOf(step_), floor_);
}

void RenderScaleGovernor::offerSmoothing(bool on) {
    smoothingOffered_ = on;
    if (on && step_ == 1 && framesHere_ == 0) step_ = 0;  // offered at the start: begin with it
    if (!on && step_ == 0) step_ = 1;
}

void RenderScaleGovernor::moveTo(int step) {
    step_ = std::clamp(step, firstStep(), kSteps - 1);
    scale_ = std::max(scaleOf(step_), floor_);
    framesHere_ = windowFrames_ = overHere_ = 0;
}

float RenderScaleGovernor::frameCost(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return scale_;
    // The first frames build the driver's code and read the scene: they
    // say nothing of the frames to come.
    if (++frame_ <= kWarmFrames) return scale_;
    // A hitch (a scene or its textures loading) among steady frames is no
    // frame the scale could have saved: it leaves the count alone.
    if (framesHere_ >= kSettleFrames && seconds > budget_ && seconds > smoothed_ * kHitch) return scale_;
    smoothed_ = framesHere_ == 0 ? seconds : smoothed_ * 0.9 + seconds * 0.1;
    ++framesHere_;
    if (windowFrames_ == kWindow) windowFrames_ = overHere_ = 0;
    ++windowFrames_;
    overHere_ += seconds > budget_;
    const bool tooSlow =
        tooManyOver(overHere_, windowFrames_) || (framesHere_ >= kSettleFrames && smoothed_ > budget_ * kHigh);
    if (tooSlow && (scale_ > floor_ || step_ == 0)) {
        // This step fails: it waits before it is tried again, longer each time.
        const int f = std::min(++failures_[step_], kBanDoublings + 1);
        bannedUntil_[step_] = frame_ + (kFirstBan << (f - 1));
        moveTo(step_ + 1);
        return scale_;
    }
    const bool calm = framesHere_ >= kCalmFrames && overHere_ <= kOverShare * 0.5 * windowFrames_;
    if (calm && step_ > firstStep() &&
        (smoothed_ < budget_ * kVeryLow || (smoothed_ < budget_ * kLow && frame_ >= bannedUntil_[step_ - 1]))) {
        failures_[step_] = 0;  // it held here
        moveTo(step_ - 1);
    }
    return scale_;
}

}  // namespace fl::render
