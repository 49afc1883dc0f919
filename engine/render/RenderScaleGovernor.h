#pragma once
// Keeps a frame inside its time budget by moving the render scale: down
// when frames run long, back up when there is room, between a floor and 1.
// It looks at a smoothed frame cost and moves at most once in a while, in
// small steps, so the picture does not pump.
namespace fl::render {

class RenderScaleGovernor {
public:
    explicit RenderScaleGovernor(double budgetSeconds, float floor = 0.5f) : budget_(budgetSeconds), floor_(floor) {}

    // The lowest scale that still gives the 3D pass 360 lines on a screen
    // this many pixels high (and never below a quarter): on a large screen
    // the scale may go lower before the picture turns to mush.
    static float floorFor(int screenHeight);
    void setFloor(float floor);

    // One frame's cost (logic and drawing, not the wait for the display);
    // returns the scale to draw the next frame at.
    float frameCost(double seconds);
    float scale() const { return scale_; }

private:
    double budget_;
    float floor_;
    float scale_ = 1;
    double smoothed_ = 0;
    int frames_ = 0;
    int sinceChange_ = 0;
};

}  // namespace fl::render
