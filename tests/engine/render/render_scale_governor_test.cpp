// The render-scale governor: it lowers the scale while frames run over the
// budget, raises it again when there is room, stays within its bounds and
// ignores nonsense.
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
    for (int i = 0; i < 600; ++i) g.frameCost(costAt(g.scale(), light));
    EXPECT_FLOAT_EQ(g.scale(), 1);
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

TEST(RenderScaleGovernor, ChangesAtMostOnceInAWhile) {
    RenderScaleGovernor g(1.0 / 60);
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
