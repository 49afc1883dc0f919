// An arrow bursting an apple: the hit counts once, the director checks before
// and after counting, a loose arrow falls from the spot and the apple's burst
// plays there.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/apple/GameManager.h"
#include "game/shooting/GameController.h"
#include "tests/game/apple/DirectorFixture.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace game::test {
namespace {

class AppleHit : public DirectorTest {
protected:
    void SetUp() override {
        t->addSubsystem(std::make_unique<fl::PhysicsSystem>());
        DirectorTest::SetUp();
    }
    // Puts an apple up at `at` and looses an arrow at it from 6 units off.
    fl::SceneObject* shootAt(const fl::Vec3& at) {
        fl::SceneObject* apple = t->instantiate("headApple", at, fl::identityRotation());
        fl::SceneObject* arrow = t->instantiate("arr", at - fl::Vec3(6, 0, 0), fl::eulerDegrees({0, 90, 0}));
        auto* body = arrow->getComponent<fl::RigidBody>();
        body->isKinematic = false;
        body->useGravity = false;
        body->setVelocity({80, 0, 0});
        shotState(t.rt()).Arrows = {arrow};
        return apple;
    }
    int clones(const char* name) {
        int n = 0;
        t->scene()->forEachObject([&](fl::SceneObject& o) { n += o.name() == name && !o.parent(); });
        return n;
    }
};

TEST_F(AppleHit, TheLastAppleCountsOnceAndWinsOnTheSecondCheck) {
    start(3);  // two apples to shoot
    t->store().setInt("AppleShooted", 1);
    rangeState(t.rt()).num_targets = 0;
    fl::SceneObject* apple = shootAt({20, 1.9f, 0});
    fl::Handle<fl::SceneObject> appleHandle(apple);
    t.frames(10);
    EXPECT_FALSE(appleHandle);
    EXPECT_EQ(t->store().getInt("AppleShooted"), 2);
    EXPECT_EQ(rangeState(t.rt()).num_targets, 1);
    EXPECT_EQ(count("advert", "show-if-loaded"), 2);  // one advert request per check
    EXPECT_EQ(t->store().getString("Win"), "Comp");
    EXPECT_TRUE(shotState(t.rt()).Arrows.empty());
    EXPECT_EQ(clones("arr(Clone)"), 0);
    EXPECT_EQ(clones("bottleBlast_green(Clone)"), 2);
    EXPECT_EQ(clones("MissMark(Clone)"), 0) << "a burst is no miss";
    ASSERT_EQ(clones("arrMe(Clone)"), 1);
    // The loose arrow falls from where the shot struck.
    fl::SceneObject* loose = t->find("arrMe(Clone)");
    const float y0 = loose->position().y;
    EXPECT_NEAR(loose->position().x, 20, 1.7);
    EXPECT_LT(t->time().timeScale, 0.5f) << "time slows at the winning burst";
    t.frames(40);
    EXPECT_EQ(t->time().timeScale, 1) << "for a moment";
    EXPECT_LT(loose->position().y, y0 - 0.3f);
}

TEST_F(AppleHit, ABurstOnAnEarlierAppleOnlyCountsIt) {
    start(3);  // two apples: the first hit leaves one to go
    shootAt({20, 1.9f, 0});
    t.frames(10);
    EXPECT_EQ(t->store().getInt("AppleShooted"), 1);
    EXPECT_EQ(t->store().getString("Win"), "");
}

TEST_F(AppleHit, AnAppleThatStartsDuringThePausePopUpRestoresTime) {
    start(2);
    t->time().timeScale = 0;
    t->instantiate("headApple", {20, 1.9f, 0}, fl::identityRotation());
    t.frames(1);
    EXPECT_EQ(t->time().timeScale, 1);
}

}  // namespace
}  // namespace game::test
