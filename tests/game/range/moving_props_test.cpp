// Moving props and spawners: the jar spawner's alternation and removal, the
// swing's period, the slider's legs, the spinner per frame, the bounded prop
// frozen at time scale 0, and the cannon's period.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestRuntime.h"

namespace game::test {
namespace {

class MovingProps : public ::testing::Test {
protected:
    void SetUp() override { t->addSubsystem(std::make_unique<fl::tween::TweenSystem>()); }
    void load(const std::string& object) { t.loadScene(R"({"objects": [)" + object + "]}"); }
    std::vector<fl::SceneObject*> named(const char* name) {
        std::vector<fl::SceneObject*> out;
        t->scene()->forEachObject([&](fl::SceneObject& o) {
            if (o.name() == name && !o.destroyPending()) out.push_back(&o);
        });
        return out;
    }
    fl::test::TestRuntime t;
};

TEST_F(MovingProps, TheSpawnerAlternatesItsJarsAndEachGoesAfterThreeAndAHalfSeconds) {
    load(R"({"name": "Spawner", "position": [40, 1, 0], "components": [{"class": "GenerateJarScript"}]})");
    t.frames(1);  // the first jar leaves at start
    ASSERT_EQ(named("jar").size(), 1u);
    fl::Handle<fl::SceneObject> first = named("jar")[0];
    t.frames(13);  // the second, 13 frames later
    ASSERT_EQ(named("jar").size(), 2u);
    fl::Handle<fl::SceneObject> second = named("jar")[1];
    t.frames(13);
    fl::Handle<fl::SceneObject> third = named("jar")[2];
    t.frames(120);  // all three have finished their 2 s slide
    EXPECT_FLOAT_EQ(first->position().x, 72);
    EXPECT_FLOAT_EQ(second->position().x, 8);
    EXPECT_FLOAT_EQ(third->position().x, 72);
    t.frames(210 - 147 - 1);  // 3.48 s after the first left
    EXPECT_TRUE(first);
    t.frames(3);
    EXPECT_FALSE(first);
}

TEST_F(MovingProps, ASwingTakesTwiceItsTimeBetweenTheEnds) {
    load(R"({"name": "Swing", "components": [{"class": "RopeJarAnimScript", "time": 1}]})");
    auto swung = [&] {
        // Signed angle about x of the swing's rotation.
        const fl::Quat q = t->find("Swing")->rotation();
        return glm::degrees(2 * std::atan2(q.x, q.w));
    };
    t.frames(60);
    EXPECT_NEAR(swung(), -80, 0.05);
    t.frames(61);
    EXPECT_NEAR(swung(), 80, 0.05);
    // Back again a second later: one swing there and back takes 2 s (and a
    // frame at each end, where the next half is asked for).
    t.frames(61);
    EXPECT_NEAR(swung(), -80, 0.05);
}

TEST_F(MovingProps, TheSliderGoesToEndxFirstThenShuttlesLinearly) {
    load(R"({"name": "Cart", "components": [{"class": "MovingObjScript"}]})");
    t.frames(30);
    EXPECT_NEAR(t->find("Cart")->position().x, -4.5, 0.05);  // halfway, linear
    t.frames(30);
    EXPECT_NEAR(t->find("Cart")->position().x, -9, 1e-3);
    t.frames(61);
    EXPECT_NEAR(t->find("Cart")->position().x, 11, 0.4);
    t.frames(60);
    EXPECT_NEAR(t->find("Cart")->position().x, -9, 0.7);
}

TEST_F(MovingProps, TheSpinnerTurnsPerFrameAboutItsOwnAxis) {
    load(R"({"name": "Y", "rotation": [0, 0, 30], "components": [{"class": "fanRotatScript", "axis": "y", "speed": 2}]},
            {"name": "Z", "components": [{"class": "fanRotatScript", "axis": "z", "speed": 2}]})");
    t.frames(10);
    // Twenty degrees about its own (tilted) y axis: the axis itself stays put.
    const fl::SceneObject& y = *t->find("Y");
    const fl::Quat expected = fl::eulerDegrees({0, 0, 30}) * fl::eulerDegrees({0, 20, 0});
    EXPECT_NEAR(std::abs(glm::dot(y.rotation(), expected)), 1, 1e-5);
    EXPECT_NEAR(std::abs(glm::dot(t->find("Z")->rotation(), fl::identityRotation())), 1, 1e-6);
}

TEST_F(MovingProps, TheBoundedPropIsHeldWhilePlayRunsAndLeftAloneWhilePaused) {
    load(R"({"name": "P", "components": [{"class": "MoveAnimControl", "yval": 3, "zValPos": 4, "zValNeg": -2}]})");
    fl::SceneObject& p = *t->find("P");
    t->time().timeScale = 0;
    p.setPosition({1, 5, 9});
    t.frames(3);
    EXPECT_EQ(p.position(), fl::Vec3(1, 5, 9));
    t->time().timeScale = 1;
    t.frames(1);
    EXPECT_EQ(p.position(), fl::Vec3(1, 3, 4));
    p.setPosition({1, 2, -7});
    t.frames(1);
    EXPECT_EQ(p.position(), fl::Vec3(1, 2, -2));
}

TEST_F(MovingProps, TheCannonFiresAtStartThenEverySeventiethFrameAndEachShotGoesAfterThreePointThreeSeconds) {
    t.writeTemplate("targetarrow", R"({"name": "targetarrow"})");
    load(R"({"name": "Cannon", "position": [3, 1, 2], "components": [{"class": "generateCanonScript"}]})");
    t.frames(1);
    ASSERT_EQ(named("targetarrow(Clone)").size(), 1u);
    EXPECT_EQ(named("targetarrow(Clone)")[0]->position(), fl::Vec3(3, 1, 2));
    // The start frame's own step counts: the second shot leaves in frame 70.
    t.frames(68);
    EXPECT_EQ(named("targetarrow(Clone)").size(), 1u);
    t.frames(1);
    EXPECT_EQ(named("targetarrow(Clone)").size(), 2u);
    t.frames(127);  // frame 197, 3.27 s after the first; the third left in frame 139
    EXPECT_EQ(named("targetarrow(Clone)").size(), 3u);
    t.frames(3);
    EXPECT_EQ(named("targetarrow(Clone)").size(), 2u);
}

}  // namespace
}  // namespace game::test
