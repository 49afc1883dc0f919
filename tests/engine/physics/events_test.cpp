// Trigger and collision enter events: once per pair, to both sides, never
// to destroyed or inactive objects; fast arrows through thin targets.
#include <cmath>

#include "engine/core/Runtime.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fl::test {
namespace {

TEST_F(PhysicsTest, CollisionEnteredOncePerPairOnBothSides) {
    SceneObject& ground = object("ground", {0, -0.5f, 0});
    box(ground, {10, 1, 10});
    probe(ground);
    SceneObject& crate = object("crate", {0, 2, 0});
    box(crate, {1, 1, 1});  // lands flat: four contact points, one event
    body(crate);
    PhysicsProbe& p = probe(crate);
    steps(150);  // falls, lands, rests for seconds
    EXPECT_EQ(heard().size(), 2u);
    EXPECT_EQ(count("collision:crate:ground"), 1);
    EXPECT_EQ(count("collision:ground:crate"), 1);
    ASSERT_EQ(p.collisions.size(), 1u);
    // Halfway into the landing step's overlap: the crate meets the ground
    // falling about 0.11 a step, so the point sits between the ground's top
    // and half a step's fall below it, not on either body's surface alone.
    EXPECT_LT(p.collisions[0].point.y, 0.01f);
    EXPECT_GT(p.collisions[0].point.y, -0.06f);
    EXPECT_NEAR(p.collisions[0].normal.y, 1, 1e-3f);          // from the ground toward the crate
    EXPECT_GT(p.collisions[0].relativeVelocity.y, 3.0f);       // the ground came at it
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TriggerEnteredOnceOnBothSidesAndNeverPushes) {
    SceneObject& apple = object("apple", {0, 0, 0});
    sphere(apple, 0.5f, /*trigger=*/true);
    probe(apple);
    SceneObject& ball = object("ball", {0, 3, 0});
    sphere(ball, 0.2f);
    RigidBody& b = body(ball);
    probe(ball);
    steps(60);
    EXPECT_EQ(heard().size(), 2u);
    EXPECT_EQ(count("trigger:apple:ball"), 1);
    EXPECT_EQ(count("trigger:ball:apple"), 1);
    EXPECT_LT(ball.position().y, -3);  // fell straight through
    EXPECT_LT(b.velocity().y, -9);
}

TEST_F(PhysicsTest, StaticTriggerFollowsItsObjectAndMeetsResters) {
    SceneObject& ground = object("ground", {0, -0.5f, 0});
    box(ground, {10, 1, 10});
    SceneObject& ball = object("ball", {3, 0.3f, 0});
    sphere(ball, 0.3f);
    body(ball);
    probe(ball);
    // A bone trigger moved by animation sweeps across the resting ball.
    SceneObject& bone = object("bone", {-3, 0.3f, 0});
    box(bone, {0.1f, 1, 1}, true);
    probe(bone);
    steps(10);
    EXPECT_TRUE(heard().empty() || heard()[0].rfind("collision", 0) == 0);
    heard().clear();
    for (int i = 0; i < 60; ++i) {
        bone.setPosition(bone.position() + Vec3(0.1f, 0, 0));
        steps(1);
    }
    EXPECT_EQ(count("trigger:bone:ball"), 1);
    EXPECT_EQ(count("trigger:ball:bone"), 1);
}

TEST_F(PhysicsTest, DestroyedOrInactiveObjectsHearNothingAndLeaveTheWorld) {
    SceneObject& gone = object("gone", {0, 0, 0});
    sphere(gone, 0.5f, true);
    probe(gone);
    SceneObject& hidden = object("hidden", {5, 0, 0});
    sphere(hidden, 0.5f, true);
    probe(hidden);
    SceneObject& a = object("a", {0, 2, 0});
    sphere(a, 0.1f);
    body(a);
    probe(a);
    SceneObject& b = object("b", {5, 2, 0});
    sphere(b, 0.1f);
    body(b);
    probe(b);
    steps(1);
    t->destroy(&gone);
    hidden.setActive(false);
    steps(60);
    EXPECT_TRUE(heard().empty()) << heard()[0];
    EXPECT_FALSE(physics->raycast({{0, 0, -5}, {0, 0, 1}}));  // neither trigger is there

    // Back when active again: a new ball enters the trigger.
    hidden.setActive(true);
    SceneObject& c = object("c", {5, 2, 0});
    sphere(c, 0.1f);
    body(c);
    steps(60);
    EXPECT_EQ(count("trigger:hidden:c"), 1);
    // A deactivated body stops and comes back where it was.
    c.setActive(false);
    const Vec3 at = c.position();
    steps(10);
    EXPECT_EQ(c.position(), at);
    c.setActive(true);
    steps(10);
    EXPECT_LT(c.position().y, at.y);
}

TEST_F(PhysicsTest, ArrowDestroyedByItsFirstHitHearsNoMoreButBothTargetsDo) {
    // Two bone triggers entered in the same step; the first handler destroys
    // the arrow. Both bones still hear it; the arrow hears only the first.
    SceneObject& bone1 = object("bone1", {0, 0, 0});
    box(bone1, {1, 0.1f, 1}, true);
    probe(bone1);
    SceneObject& bone2 = object("bone2", {0, -0.05f, 0.2f});
    box(bone2, {1, 0.1f, 1}, true);
    probe(bone2);
    SceneObject& arrow = object("arrow", {0, 1, 0});
    sphere(arrow, 0.05f);
    RigidBody& b = body(arrow, 1, false);
    probe(arrow).destroySelfOnEvent = true;
    b.setVelocity({0, -40, 0});
    steps(5);
    EXPECT_EQ(count("trigger:bone1:arrow"), 1);
    EXPECT_EQ(count("trigger:bone2:arrow"), 1);
    EXPECT_EQ(count("trigger:arrow:bone1") + count("trigger:arrow:bone2"), 1);
    EXPECT_EQ(t->find("arrow"), nullptr);
}

TEST_F(PhysicsTest, RemovingTheBodyAtRunTimeLeavesAStaticCollider) {
    // The sticking surface removes the arrow's body and adopts the arrow.
    SceneObject& wall = object("wall", {0, 0, 5});
    box(wall, {4, 4, 0.2f});
    SceneObject& arrow = object("arrow", {0, 0, 0});
    sphere(arrow, 0.1f);
    RigidBody& b = body(arrow, 1, false);
    b.setVelocity({0, 0, 20});
    steps(20);
    ASSERT_LT(arrow.position().z, 5);
    t->destroy(&b);
    arrow.setParent(&wall);
    steps(1);
    const Vec3 stuck = arrow.position();
    steps(20);
    EXPECT_EQ(arrow.position(), stuck);
    wall.setPosition({2, 0, 5});
    const auto hit = physics->raycast({{stuck.x + 2, stuck.y, -10}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &arrow);  // no body now: the collider's own object
    EXPECT_EQ(hit->rigidBody, nullptr);
}

TEST_F(PhysicsTest, ParentedBodiesFollowTheirParent) {
    SceneObject& limb = object("limb", {0, 5, 0});
    box(limb, {0.3f, 1, 0.3f});
    RigidBody& lb = body(limb);
    // A kinematic arrow stuck in a falling limb rides with it (and does not push it).
    SceneObject& stuck = object("stuck", {0, 5.2f, 0.1f}, nullptr);
    box(stuck, {0.05f, 0.05f, 0.8f});
    body(stuck).isKinematic = true;
    stuck.setParent(&limb);
    // A dynamic arrow parented to a slid target goes with it.
    SceneObject& target = object("target", {10, 0, 0});
    SceneObject& arrow = object("arrow", {10, 1, 0});
    sphere(arrow, 0.05f);
    body(arrow, 1, false);
    arrow.setParent(&target);
    steps(25);
    const Vec3 offset = stuck.position() - limb.position();
    EXPECT_NEAR(glm::length(offset - Vec3(0, 0.2f, 0.1f)), 0, 1e-3f);
    EXPECT_LT(limb.position().y, 4);
    EXPECT_NEAR(lb.angularVelocity().x, 0, 1e-3f);  // the arrow inside did not shove it
    target.setPosition({12, 0, 0});
    steps(1);
    EXPECT_NEAR(arrow.position().x, 12, 1e-4f);
    EXPECT_NEAR(arrow.position().y, 1, 1e-4f);
}

// ---- fast arrows -------------------------------------------------------------

struct ArrowCase {
    float speed;
    float pitch;  // degrees above the horizontal
    float yaw;    // degrees about y
    float distance;
};

std::string arrowCaseName(const ::testing::TestParamInfo<ArrowCase>& i) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::round(v < 0 ? -v * 10 : v * 10))) + (v < 0 ? "m" : ""); };
    return "speed" + n(i.param.speed) + "_pitch" + n(i.param.pitch) + "_yaw" + n(i.param.yaw) + "_at" + n(i.param.distance);
}

std::vector<ArrowCase> arrowCases() {
    std::vector<ArrowCase> out;
    for (float speed : {20.0f, 60.0f, 125.0f, 190.0f, 250.0f})
        for (Vec2 angle : {Vec2(0, 0), Vec2(12, 30), Vec2(-25, -60), Vec2(40, 135)})
            for (float distance : {8.0f, 13.37f}) out.push_back({speed, angle.x, angle.y, distance});
    return out;
}

class PhysicsFastArrow : public PhysicsTest, public ::testing::WithParamInterface<ArrowCase> {
protected:
    Vec3 direction() const {
        const ArrowCase& c = GetParam();
        return eulerDegrees({-c.pitch, c.yaw, 0}) * kForward;
    }
    // The arrow: a thin capsule along its flight, pushed like the bow does.
    SceneObject& shoot() {
        const ArrowCase& c = GetParam();
        SceneObject& arrow = object("arrow", {0, 0, 0});
        arrow.lookAt(direction());
        auto& col = arrow.addComponent<Collider>();
        col.shape = fl::ColliderShape::Capsule;
        col.radius = 0.02f;
        col.height = 0.8f;
        col.direction = 2;
        RigidBody& b = body(arrow, 1, false);  // straight flight: the target stays on the line
        b.addForce(direction() * (c.speed / 0.02f));
        probe(arrow);
        return arrow;
    }
    // Forty steps of flight; the first one shows the arrow is as fast as the case says.
    void fly(SceneObject& arrow) {
        steps(1);
        EXPECT_NEAR(glm::length(arrow.getComponent<RigidBody>()->velocity()), GetParam().speed, 1e-3f * GetParam().speed);
        steps(39);
    }
    SceneObject& target(const char* name) {
        SceneObject& o = object(name, direction() * GetParam().distance);
        o.lookAt(o.position() + direction());
        probe(o);
        return o;
    }
};

TEST_P(PhysicsFastArrow, AlwaysEntersAThinAppleTrigger) {
    sphere(target("apple"), 0.15f, true);
    fly(shoot());
    EXPECT_EQ(count("trigger:apple:arrow"), 1);
    EXPECT_EQ(count("trigger:arrow:apple"), 1);
}

TEST_P(PhysicsFastArrow, AlwaysEntersAThinBoneTrigger) {
    // 0.1 thick across the flight, turned a little so it is not square on.
    SceneObject& bone = target("bone");
    bone.setRotation(bone.rotation() * eulerDegrees({0, 20, 0}));
    box(bone, {0.6f, 0.6f, 0.1f}, true);
    fly(shoot());
    EXPECT_EQ(count("trigger:bone:arrow"), 1);
    EXPECT_EQ(count("trigger:arrow:bone"), 1);
}

TEST_P(PhysicsFastArrow, NeverPassesThroughAThinSolidWall) {
    SceneObject& wall = target("wall");
    box(wall, {3, 3, 0.1f});
    SceneObject& arrow = shoot();
    float farthest = 0;
    for (int i = 0; i < 40; ++i) {
        steps(1);
        farthest = std::max(farthest, glm::dot(arrow.position(), direction()));
    }
    // Stopped (or bounced back), not hovering in front of it at flight speed.
    EXPECT_LT(glm::dot(arrow.getComponent<RigidBody>()->velocity(), direction()), 0.05f * GetParam().speed);
    EXPECT_LT(farthest, GetParam().distance + 0.45f);  // half an arrow into the wall at most
    EXPECT_EQ(count("collision:wall:arrow"), 1);
    EXPECT_EQ(count("collision:arrow:wall"), 1);
}

TEST_P(PhysicsFastArrow, HitsAndShovesAThinLooseBody) {
    // A limb-like slab hanging free: the arrow meets it and pushes it on.
    SceneObject& slab = target("slab");
    box(slab, {0.6f, 0.6f, 0.1f});
    RigidBody& b = body(slab, 3, false);
    SceneObject& arrow = shoot();
    fly(arrow);
    EXPECT_EQ(count("collision:slab:arrow"), 1);
    EXPECT_EQ(count("collision:arrow:slab"), 1);
    EXPECT_GT(glm::dot(b.velocity(), direction()), 0.1f);
    // It gave up speed to the slab; at most it rides along with it.
    EXPECT_LT(glm::dot(arrow.getComponent<RigidBody>()->velocity(), direction()), 0.5f * GetParam().speed);
    EXPECT_LT(glm::dot(arrow.position() - slab.position(), direction()), 0.0f);  // still in front of it
}

// A fast body's sweep leaves the solids it already touches to the solver: a
// ball resting on the face of a thin wall and then thrown hard at it still
// stops there, at any speed an arrow flies.
TEST_F(PhysicsTest, ABodyTouchingAThinWallAndThrownAtItStaysInFront) {
    for (float speed : {20.0f, 125.0f, 250.0f}) {
        SceneObject& wall = object("wall", {0, 0, 1});
        box(wall, {3, 3, 0.1f});
        SceneObject& ball = object("ball", {0, 0, 1 - 0.05f - 0.1f});
        sphere(ball, 0.1f);
        RigidBody& b = body(ball, 1, false);
        steps(2);  // at rest against the face
        b.setVelocity({0, 0, speed});
        for (int i = 0; i < 10; ++i) {
            steps(1);
            EXPECT_LT(ball.position().z, 1.0f) << speed << " m/s, step " << i;
        }
        t->destroyNow(wall);
        t->destroyNow(ball);
        steps(1);
    }
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndAngles, PhysicsFastArrow, ::testing::ValuesIn(arrowCases()), arrowCaseName);

}  // namespace
}  // namespace fl::test
