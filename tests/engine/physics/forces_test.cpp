// Forces, impulses, explosions, kinematic switching and refused input.
#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace fl::test {
namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vec3 input;
    // Only x and y are compared, so each row pushes along those axes.
    Vec3 afterOneStep;  // velocity
};

class PhysicsForces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForces, ChangeVelocityByModeAndActOnce) {
    const ForceCase& c = GetParam();
    SceneObject& o = object("ball", {0, 0, 0});
    sphere(o, 0.5f);
    RigidBody& b = body(o, c.mass, /*gravity=*/false);
    steps(1);  // in the world, at rest
    b.addForce(c.input, c.mode);
    steps(1);
    EXPECT_NEAR(b.velocity().x, c.afterOneStep.x, 1e-3f);
    EXPECT_NEAR(b.velocity().y, c.afterOneStep.y, 1e-3f);
    // A force acts for exactly one step: the next steps keep the speed.
    steps(3);
    EXPECT_NEAR(b.velocity().x, c.afterOneStep.x, 1e-3f);
    // Four steps of travel: the one that takes the force already moves at the new speed, then
    // three more. For the bow shot that is 80 * 4 * 0.02 = 6.4. The step before the push adds
    // nothing.
    EXPECT_NEAR(o.position().x, c.afterOneStep.x * 4 * 0.02f, 1e-3f);
}

// Force gives input * dt / mass, so 4000 * 0.02 / 4 = 20. Impulse leaves out dt: 10 / 2 = 5.
// VelocityChange leaves out the mass too, so the 7 has no effect on the 3.
INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForces,
                         ::testing::Values(
                             // The bow's figure: 4000 on a mass of 1 for one 0.02 s step.
                             ForceCase{"ContinuousBowShot", ForceMode::Force, 1, {4000, 0, 0}, {80, 0, 0}},
                             ForceCase{"ContinuousHeavy", ForceMode::Force, 4, {4000, 200, 0}, {20, 1, 0}},
                             ForceCase{"Impulse", ForceMode::Impulse, 2, {10, 0, 0}, {5, 0, 0}},
                             ForceCase{"VelocityChange", ForceMode::VelocityChange, 7, {3, 0, 0}, {3, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForceAddedBeforeTheBodyExistsActsAtItsFirstStep) {
    // The shot arrow: created, made dynamic and pushed in one frame.
    SceneObject& o = object("arrow", {0, 0, 0});
    sphere(o, 0.1f);
    RigidBody& b = body(o, 1, false);
    b.isKinematic = true;
    b.isKinematic = false;
    b.addForce({0, 0, 4000});
    // Moved after the push and before any step: the body has to start from this place and still
    // keep the waiting force, ending at z = 3 + 1.6.
    o.setPosition({1, 2, 3});
    steps(1);
    EXPECT_NEAR(b.velocity().z, 80, 1e-3f);
    EXPECT_NEAR(o.position().z, 3 + 80 * 0.02f, 1e-3f);
    EXPECT_NEAR(o.position().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, GravityPullsDownAtNinePointEightOne) {
    SceneObject& o = object("ball", {0, 10, 0});
    sphere(o, 0.5f);
    RigidBody& b = body(o);
    steps(50);
    EXPECT_NEAR(b.velocity().y, -9.81f, 1e-3f);
}

struct ExplosionCase {
    const char* name;
    Vec3 bodyAt;
    float force, radius, upwards;
    Vec3 expectedForce;  // what the step turns into velocity x mass / dt
};

class PhysicsExplosion : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(PhysicsExplosion, FallsOffWithDistanceAndTiltsUpward) {
    const ExplosionCase& c = GetParam();
    SceneObject& o = object("piece", c.bodyAt);
    sphere(o, 0.1f);
    RigidBody& b = body(o, 2, false);
    steps(1);
    b.addExplosionForce(c.force, {0, 0, 0}, c.radius, c.upwards);
    steps(1);
    // Force * dt / mass, with the mass of 2 given above: 180 becomes 1.8.
    const Vec3 expected = c.expectedForce * 0.02f / 2.0f;
    EXPECT_NEAR(b.velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(b.velocity().y, expected.y, 1e-4f);
    EXPECT_NEAR(b.velocity().z, expected.z, 1e-4f);
}

// The force shrinks linearly as force * (1 - distance / radius): at distance 1 of 10, 200 * 0.9 =
// 180. Past the radius it stays at zero and does not turn into a pull.
INSTANTIATE_TEST_SUITE_P(
    Falloff, PhysicsExplosion,
    ::testing::Values(
        ExplosionCase{"Near", {1, 0, 0}, 200, 10, 0, {180, 0, 0}},
        ExplosionCase{"Halfway", {0, 0, 5}, 200, 10, 0, {0, 0, 100}},
        ExplosionCase{"AtTheRadius", {10, 0, 0}, 200, 10, 0, {0, 0, 0}},
        ExplosionCase{"Beyond", {0, 12, 0}, 200, 10, 0, {0, 0, 0}},
        // Centre lowered by 2: direction (3, 2, 0) / sqrt(13); falloff uses the true distance 3.
        ExplosionCase{"UpwardModifier", {3, 0, 0}, 200, 10, 2,
                      Vec3(3, 2, 0) / std::sqrt(13.0f) * (200 * 0.7f)},
        // At the centre: straight up with the full force.
        ExplosionCase{"AtTheCentre", {0, 0, 0}, 500, 100, 0, {0, 500, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicSwitchesBothWaysAtRunTime) {
    SceneObject& o = object("piece", {0, 5, 0});
    sphere(o, 0.2f);
    RigidBody& b = body(o);
    b.isKinematic = true;
    steps(20);
    EXPECT_FLOAT_EQ(o.position().y, 5);  // held in place
    o.setPosition({1, 5, 0});
    steps(2);
    EXPECT_FLOAT_EQ(o.position().x, 1);  // follows its object
    b.addForce({0, 1000, 0});            // forces do not move a kinematic body
    steps(1);
    EXPECT_FLOAT_EQ(o.position().y, 5);

    // The push made while kinematic must not be kept for later: 1000 * 0.02 on a mass of 1 would
    // add 20 upward and spoil the fall checked below.
    b.isKinematic = false;
    steps(25);
    // Falling from rest (semi-implicit Euler: v_n = n g dt, y drops g dt^2 n(n+1)/2).
    EXPECT_NEAR(b.velocity().y, -9.81f * 0.5f, 1e-3f);
    // After 25 steps n(n+1)/2 is 325, a drop of about 1.28 from the height of 5.
    EXPECT_NEAR(o.position().y, 5 - 9.81f * 0.0004f * 325, 1e-3f);

    b.isKinematic = true;
    steps(1);
    // Read once the switch has had a step to act. The fall speed of nearly 5 must not carry on
    // through the next 20 steps.
    const float heldAt = o.position().y;
    steps(20);
    EXPECT_FLOAT_EQ(o.position().y, heldAt);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnes) {
    SceneObject& ground = object("ground", {0, -0.5f, 0});
    box(ground, {20, 1, 20});
    SceneObject& crate = object("crate", {0, 0.5f, 0});
    box(crate, {1, 1, 1});
    body(crate);
    SceneObject& pusher = object("pusher", {-2, 0.5f, 0});
    box(pusher, {1, 1, 1});
    body(pusher).isKinematic = true;
    steps(10);
    // The faces start 1 apart, so the first 20 moves of 0.05 only close the gap and the other 30
    // push.
    for (int i = 0; i < 50; ++i) {
        pusher.setPosition(pusher.position() + Vec3(0.05f, 0, 0));
        steps(1);
    }
    // The pusher's front face ends at x = 1, so a crate kept ahead of it has its centre near 1.5.
    // The bound is loose but well clear of the starting 0.
    EXPECT_GT(crate.position().x, 0.8f);
    // Contact with the crate must not hold the pusher back: -2 + 50 * 0.05 = 0.5.
    EXPECT_NEAR(pusher.position().x, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedAndTheWorldStaysSound) {
    SceneObject& a = object("a", {0, 1, 0});
    sphere(a, 0.5f);
    RigidBody& ba = body(a);
    SceneObject& b = object("b", {0, 3, 0});
    sphere(b, 0.5f);
    RigidBody& bb = body(b);
    steps(1);
    const Vec3 before = ba.velocity();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    ba.setVelocity({nan, 0, 0});
    ba.setAngularVelocity({0, inf, 0});
    ba.addForce({0, -inf, 0});
    ba.addForce({nan, 0, 0}, ForceMode::Impulse);
    ba.addExplosionForce(nan, {0, 0, 0}, 10);
    EXPECT_EQ(ba.velocity(), before);
    // One for each of the five calls above, whichever argument or component was bad.
    EXPECT_EQ(physics->stats().rejected, 5u);
    steps(100);
    // The second body got no bad input; it is checked to show that nothing spreads from the first.
    for (SceneObject* o : {&a, &b})
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(o->position()[i]));
    EXPECT_TRUE(std::isfinite(bb.velocity().y));
}

TEST_F(PhysicsTest, DragSlowsALinearGlide) {
    SceneObject& o = object("glider", {0, 0, 0});
    sphere(o, 0.5f);
    RigidBody& b = body(o, 1, false);
    b.drag = 1;
    b.setVelocity({10, 0, 0});
    steps(50);  // one second at drag 1: 10 / 1.02^50
    // Each step divides the speed by 1 + drag * dt, leaving about 3.72. The tolerance is tight
    // enough to tell this from multiplying by 0.98 each step, which would give 3.64.
    EXPECT_NEAR(b.velocity().x, 10 / std::pow(1.02f, 50.0f), 0.05f);
}

}  // namespace
}  // namespace fl::test
