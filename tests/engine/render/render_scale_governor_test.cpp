// The render-scale governor: it lowers the scale while frames run over the
// budget, raises it again when there is room, settles where frames keep to
// the budget even when part of their cost does not follow the scale, stays
// within its bounds and ignores nonsense.
#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "engine/render/RenderScaleGovernor.h"

namespace fl::render {
namespace {

// A frame whose cost follows the pixels drawn: `full` at scale 1.
double costAt(float scale, double full) { return full * scale * scale; }

TEST(RenderScaleGovernor, SettlesWhereTheFrameFitsItsBudgetAndComesBackWhenItGetsCheap) {
    RenderScaleGovernor g(1.0 / 60);
    const double heavy = 0.040;  // 40 ms at full scale
    for (int i = 0; i < 600; ++i) g.frameCost(costAt(g.scale(), heavy));
    EXPECT_LT(g.scale(), 0.7f);
    EXPECT_GE(g.scale(), 0.5f);
    EXPECT_LE(costAt(g.scale(), heavy), 1.0 / 60) << "the frame fits once settled";
    const double light = 0.004;
    for (int i = 0; i < 4000; ++i) g.frameCost(costAt(g.scale(), light));
    EXPECT_FLOAT_EQ(g.scale(), 1);
}

// A frame as on a slow machine: a share that no scale shrinks (the copy to
// the screen, the overlay) and one that follows the pixels, each frame
// different. Once settled it keeps to the budget with at most 1% of frames
// over it and stops moving, however the costs are split.
TEST(RenderScaleGovernor, SettlesWithFewFramesOverTheBudgetWhenPartOfTheCostIsFixed) {
    struct Split {
        double fixed, full;  // seconds; full: the part that follows the scale, at scale 1
    };
    for (const Split& c : {Split{0.006, 0.014}, Split{0.009, 0.0095}, Split{0.002, 0.03}, Split{0.008, 0.025}}) {
        RenderScaleGovernor g(1.0 / 60, 0.25f);
        uint32_t seed = 12345;
        auto uniform = [&seed] {  // the same each run
            seed = seed * 1664525u + 1013904223u;
            return static_cast<double>(seed >> 8) / 16777216.0;
        };
        // Within +-30%, and one frame in two hundred half as long again (a
        // burst, a busy neighbour): the mean alone hides frames over.
        auto jitter = [&] { return (0.7 + 0.6 * uniform()) * (uniform() < 0.005 ? 1.5 : 1.0); };
        int over = 0, changes = 0;
        float last = g.scale();
        for (int i = 0; i < 6000; ++i) {
            const double cost = (c.fixed + c.full * g.scale() * g.scale()) * jitter();
            if (i >= 1500) {
                over += cost > 1.0 / 60;
                changes += g.scale() != last;
            }
            last = g.scale();
            g.frameCost(cost);
        }
        EXPECT_LE(over, 45) << "fixed " << c.fixed << ": of 4500 frames after settling";
        EXPECT_LE(changes, 4) << "fixed " << c.fixed;
        EXPECT_GT(g.scale(), 0.25f) << "fixed " << c.fixed << ": it need not go to the floor";
    }
}

// Offered, smoothing is the first thing given up: a frame that fits once
// it is off keeps the full scale, and smoothing comes back when frames get
// cheap. Not offered, it is never turned on.
TEST(RenderScaleGovernor, GivesUpSmoothedEdgesBeforeAnyScaleAndTakesThemBack) {
    RenderScaleGovernor g(1.0 / 60);
    g.offerSmoothing(true);
    EXPECT_TRUE(g.smoothing());
    const double smoothingCost = 0.008, rest = 0.012;  // 20 ms with it, 12 without
    auto cost = [&](double extra) { return rest + (g.smoothing() ? smoothingCost : 0.0) + extra; };
    for (int i = 0; i < 2000; ++i) g.frameCost(cost(0));
    EXPECT_FALSE(g.smoothing());
    EXPECT_FLOAT_EQ(g.scale(), 1);
    for (int i = 0; i < 4000; ++i) g.frameCost(cost(-0.009));  // 3 ms without, 11 with
    EXPECT_TRUE(g.smoothing());
    RenderScaleGovernor plain(1.0 / 60);
    for (int i = 0; i < 4000; ++i) plain.frameCost(0.001);
    EXPECT_FALSE(plain.smoothing());
}

TEST(RenderScaleGovernor, HoldsTheFloorAndIgnoresBadReadings) {
    RenderScaleGovernor g(1.0 / 60, 0.5f);
    for (int i = 0; i < 600; ++i) g.frameCost(1.0);
    EXPECT_FLOAT_EQ(g.scale(), 0.5f);
    const float before = g.scale();
    g.frameCost(std::numeric_limits<double>::quiet_NaN());
    g.frameCost(-1);
    EXPECT_FLOAT_EQ(g.scale(), before);
}

// The floor keeps 360 lines of 3D, within a quarter and the full scale; a
// floor raised over the scale lifts the scale with it.
TEST(RenderScaleGovernor, TheFloorKeepsThreeHundredAndSixtyLines) {
    const std::pair<int, float> cases[] = {{720, 0.5f}, {1080, 1.0f / 3}, {2160, 0.25f}, {300, 1}, {0, 1}};
    for (const auto& [height, floor] : cases) EXPECT_FLOAT_EQ(RenderScaleGovernor::floorFor(height), floor) << height;
    RenderScaleGovernor g(1.0 / 60, RenderScaleGovernor::floorFor(1080));
    for (int i = 0; i < 600; ++i) g.frameCost(1.0);
    EXPECT_FLOAT_EQ(g.scale(), 1.0f / 3);
    g.setFloor(RenderScaleGovernor::floorFor(720));
    EXPECT_FLOAT_EQ(g.scale(), 0.5f);
}

// The first second (the driver building its code, the scene read) is not
// counted; after it, the scale moves at most once in a while.
TEST(RenderScaleGovernor, ChangesAtMostOnceInAWhile) {
    RenderScaleGovernor g(1.0 / 60);
    for (int i = 0; i < 60; ++i) g.frameCost(0.1);
    EXPECT_FLOAT_EQ(g.scale(), 1) << "the first frames are not counted";
    int changes = 0;
    float last = g.scale();
    for (int i = 0; i < 60; ++i) {
        g.frameCost(0.1);
        changes += g.scale() != last;
        last = g.scale();
    }
    EXPECT_GE(changes, 1);
    EXPECT_LE(changes, 5);
}

}  // namespace
}  // namespace fl::render
