#pragma once
// Keeps a frame inside its time budget by moving the render scale between
// a floor and 1, in steps of a tenth (and, first, by giving up smoothed
// edges where they were on). It steps down as soon as frames run
// over the budget (a mean near it, or more frames over it than a 1% share
// explains) and steps up only after a calm, and not back to a step where
// frames ran over until a wait that doubles with each such failure: part
// of a frame's cost does not shrink with the scale (the copy to the
// screen, the overlay), so the cost of a step up cannot be foretold, and a
// governor that guesses keeps trying the step above and dropping back.
#include <array>

namespace fl::render {

class RenderScaleGovernor {
public:
    explicit RenderScaleGovernor(double budgetSeconds, float floor = 0.5f) : budget_(budgetSeconds), floor_(floor) {}

    // The lowest scale that still gives the 3D pass 360 lines on a screen
    // this many pixels high (and never below a quarter): on a large screen
    // the scale may go lower before the picture turns to mush.
    static float floorFor(int screenHeight);
    void setFloor(float floor);

    // Smoothed edges as the first thing given up: the step above full scale
    // without them is full scale with them (on a software renderer with few
    // cores, smoothing costs more than a fifth of the pixels).
    void offerSmoothing(bool on);
    bool smoothing() const { return step_ == 0; }

    // One frame's cost (logic and drawing, not the wait for the display);
    // returns the scale to draw the next frame at.
    float frameCost(double seconds);
    float scale() const { return scale_; }

private:
    // Step 0: full scale, smoothed; then 1, 0.9, ... 0.1 unsmoothed, never
    // below the floor.
    static constexpr int kSteps = 11;
    int firstStep() const { return smoothingOffered_ ? 0 : 1; }
    void moveTo(int step);

    double budget_;
    float floor_;
    float scale_ = 1;
    bool smoothingOffered_ = false;
    int step_ = 1;
    double smoothed_ = 0;
    int framesHere_ = 0;    // since the last change
    int windowFrames_ = 0;  // of them in the current count
    int overHere_ = 0;      // of those, over the budget
    long frame_ = 0;
    // Per step: how many times frames ran over there, and the frame before
    // which it is not tried again.
    std::array<int, kSteps> failures_{};
    std::array<long, kSteps> bannedUntil_{};
};

}  // namespace fl::render
