// The range's props: a target's points and its hit, jars and fan blades
// bursting, the spawner, the swing, the slider, the spinner, the bounded prop
// and the cannon.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScreenText.h"
#include "game/range/TargetAimScript.h"
#include "game/range/bottleBlastScript.h"
#include "game/shooting/GameController.h"
#include "tests/support/TestRuntime.h"
#include "game/state/LevelState.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace game::test {
namespace {

TEST(TargetScore, PointsFallWithDistanceAndHalvesGoToEven) {
    struct Case {
        float d;
        const char* shown;
    } cases[] = {{0, "1000"},   {0.0625f, "988"}, {0.1875f, "962"}, {2.5f, "500"},
                 {4.999f, "0"}, {5, "0"},         {12, "0"},        {std::numeric_limits<float>::quiet_NaN(), "0"}};
    for (const Case& c : cases) EXPECT_EQ(TargetAimScript::calculateScore(c.d), c.shown) << "d " << c.d;
}

// A range with the score display, a target at (20, 2, 0) (face at x 18.5),
// a jar, a fan blade and a sound controller.
class RangeProps : public ::testing::Test {
protected:
    virtual bool withPhysics() const { return false; }
    void SetUp() override {
        t->addSubsystem(std::make_unique<fl::tween::TweenSystem>());
        if (withPhysics()) t->addSubsystem(std::make_unique<fl::PhysicsSystem>());
        t.loadScene(R"({"objects": [
          {"name": "ScoreClip", "position": [0, -500, 0], "children": [
            {"name": "Score", "components": [{"class": "WorldText"}]}]},
          {"name": "soundclipps", "components": [{"class": "AudioSource"},
            {"class": "soundcontroller", "arrowhitsound": "arrowhit"}]},
          {"name": "Target", "position": [20, 2, 0], "components": [
            {"class": "Collider", "isTrigger": true, "size": [0.3, 2, 2], "center": [-1.5, 0, 0]},
            {"class": "TargetAimScript", "camSlow": "Target/Cam"}],
           "children": [
            {"name": "Cam", "components": [{"class": "Camera"}]},
            {"name": "split1", "components": [{"class": "RigidBody", "isKinematic": true},
                                              {"class": "Collider", "size": [0.1, 0.5, 0.5]}]}]},
          {"name": "jar", "position": [15, 1, 3], "components": [{"class": "Collider"}, {"class": "bottleBlastScript"}]},
          {"name": "fan", "position": [15, 3, 6], "components": [{"class": "Collider"}, {"class": "bottleBlastScript"}]}
        ]})");
        t.frames(1);
    }
    // An object standing in for a shot arrow (or anything else) at `at`.
    fl::Collider& thing(const std::string& name, const fl::Vec3& at) {
        fl::SceneObject& o = t->createObject(name);
        o.setPosition(at);
        auto& body = o.addComponent<fl::RigidBody>();
        body.useGravity = false;
        auto& c = o.addComponent<fl::Collider>();
        shotState(t.rt()).Arrows.push_back(&o);
        return c;
    }
    void strike(const char* prop, fl::Collider& by) {
        fl::Collision hit;
        hit.collider = &by;
        t->find(prop)->getComponent<bottleBlastScript>()->collisionEntered(hit);
    }
    TargetAimScript& target() { return *t->find("Target")->getComponent<TargetAimScript>(); }
    fl::SceneObject& display() { return *t->find("ScoreClip"); }
    std::string shown() { return t->find("ScoreClip/Score")->getComponent<fl::WorldText>()->text; }
    int clones(const char* name) {
        int n = 0;
        t->scene()->forEachObject([&](fl::SceneObject& o) { n += o.name() == name && !o.destroyPending(); });
        return n;
    }

    fl::test::TestRuntime t;
};

TEST_F(RangeProps, APassThroughHitScoresFliesOnShowsItsCameraAndGoesAfterFourPointEightSeconds) {
    levelState(t.rt()).currentLevel = 1;
    fl::Collider& arrow = thing("arr(Clone)", {18.6f, 2.3f, 0.4f});  // 0.5 from the centre
    target().triggerEntered(arrow);
    EXPECT_EQ(shown(), "900");
    EXPECT_EQ(rangeState(t.rt()).num_targets, 1);
    EXPECT_EQ(rangeState(t.rt()).num_targets_score, 900);
    EXPECT_TRUE(shotState(t.rt()).Arrows.empty());
    EXPECT_FALSE(t->find("Target/split1")->getComponent<fl::RigidBody>()->isKinematic);
    EXPECT_TRUE(t->find("Target/Cam")->getComponent<fl::Camera>()->enabled());
    t.frames(1);
    EXPECT_EQ(clones("arrMe(Clone)"), 1);
    EXPECT_EQ(clones("arr(Clone)"), 0);
    EXPECT_FLOAT_EQ(display().position().y, 2);  // at the target, rising after 1 s
    t.frames(55);
    EXPECT_FLOAT_EQ(display().position().y, 2);
    t.frames(90);
    EXPECT_NEAR(display().position().y, 202, 1e-3);
    // The hit camera shows until 2.8 s after the hit.
    t.frames(20);  // 2.77 s
    EXPECT_TRUE(t->find("Target/Cam")->getComponent<fl::Camera>()->enabled());
    t.frames(6);
    EXPECT_FALSE(t->find("Target/Cam")->getComponent<fl::Camera>()->enabled());
    t.frames(114);  // 4.77 s
    EXPECT_NE(t->find("Target"), nullptr);
    t.frames(4);
    EXPECT_EQ(t->find("Target"), nullptr);
    EXPECT_EQ(clones("arrMe(Clone)"), 0);
}

class RangeFlight : public RangeProps {
    bool withPhysics() const override { return true; }
};

// The fresh arrow of a pass-through hit is pushed along its tip: down the
// line of fire (+x on the range), never off to the side.
TEST_F(RangeFlight, APassThroughArrowFliesOnDownTheLineOfFire) {
    levelState(t.rt()).currentLevel = 1;
    fl::Collider& arrow = thing("arr(Clone)", {18.6f, 2.3f, 0.4f});
    arrow.object().setRotation(fl::lookRotation({1, 0, 0}));
    target().triggerEntered(arrow);
    t.frames(13);  // the push comes 0.2 s after the hit
    fl::SceneObject* fresh = t->find("arrMe(Clone)");
    ASSERT_NE(fresh, nullptr);
    const fl::Vec3 before = fresh->position();
    t.frames(30);
    const fl::Vec3 moved = fresh->position() - before;
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_LT(std::abs(moved.z), 0.1f * moved.x);
}

TEST_F(RangeProps, AStickingHitKeepsTheArrowOnTheFaceAndTwoArrowsBothCount) {
    levelState(t.rt()).currentLevel = 3;
    fl::Collider& first = thing("arr(Clone)", {18.7f, 2, 0.25f});
    fl::Collision hit;
    hit.collider = &first;
    target().collisionEntered(hit);
    EXPECT_EQ(first.object().parent(), t->find("Target"));
    EXPECT_FLOAT_EQ(first.object().position().x, 18.5f);  // moved onto the face
    EXPECT_EQ(shown(), "950");
    fl::Collider& second = thing("arr(Clone)", {18.7f, 2, 5});
    hit.collider = &second;
    target().collisionEntered(hit);
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(rangeState(t.rt()).num_targets, 2);
    EXPECT_EQ(rangeState(t.rt()).num_targets_score, 950);
    EXPECT_EQ(clones("arrMe(Clone)"), 0);  // a sticking hit makes no fresh arrow
    // Anything but an arrow is ignored.
    hit.collider = &thing("stone", {18.7f, 2, 0});
    target().collisionEntered(hit);
    EXPECT_EQ(rangeState(t.rt()).num_targets, 2);
}

TEST_F(RangeProps, OnLevelTwoTheScoreStartsThirtyAboveTheTargetAfterATenthOfASecond) {
    levelState(t.rt()).currentLevel = 2;
    target().triggerEntered(thing("arr(Clone)", {18.6f, 2, 0}));
    t.frames(5);
    EXPECT_FLOAT_EQ(display().position().y, -500);
    t.frames(2);
    EXPECT_GT(display().position().y, 32);
    EXPECT_LT(display().position().y, 33);
}

TEST_F(RangeProps, JarsAndFanBladesBurstForFiveHundredWithTheirOwnDelays) {
    fl::Collider& stone = thing("stone", {15, 1, 3});
    strike("jar", stone);  // only the hit sound
    EXPECT_NE(t->find("jar"), nullptr);
    EXPECT_EQ(rangeState(t.rt()).num_jars, 0);
    fl::Collider& arrow = thing("arr(Clone)", {15, 1, 3});
    strike("jar", arrow);
    EXPECT_EQ(rangeState(t.rt()).num_jars, 1);
    EXPECT_EQ(shown(), "500");
    EXPECT_EQ(display().position(), fl::Vec3(15, 1, 3));
    strike("fan", stone);  // a fan ignores anything but an arrow
    strike("fan", thing("arr(Clone)", {15, 3, 6}));
    EXPECT_EQ(rangeState(t.rt()).num_jars, 2);
    EXPECT_EQ(shotState(t.rt()).Arrows.size(), 1u);  // the stone stays listed; both arrows went
    t.frames(1);
    EXPECT_EQ(t->find("jar"), nullptr);
    EXPECT_EQ(t->find("fan"), nullptr);
    EXPECT_EQ(clones("bottleBlast_brown(Clone)"), 2);
    // The fan's score rises after 0.5 s (the display is the fan's now).
    t.frames(29);
    EXPECT_FLOAT_EQ(display().position().y, 3);
    t.frames(62);
    EXPECT_NEAR(display().position().y, 203, 1e-3);
    t.frames(100);  // the effects last 3 s
    EXPECT_EQ(clones("bottleBlast_brown(Clone)"), 0);
}

}  // namespace
}  // namespace game::test
