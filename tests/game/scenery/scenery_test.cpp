// Scenery life: decoration that moves on its own, stays where it belongs
// and cleans up after itself.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/BirdFlock.h"
#include "game/scenery/FallingLeaves.h"
#include "game/scenery/FreeFlyCamera.h"
#include "tests/support/TestRuntime.h"

namespace {

using fl::test::TestRuntime;

// Ten steps of 0.1 s make one second of game time. The x offset starts at 0.9 and gains 0.25,
// which is 1.15, so the expected 0.15 is what remains after one whole repeat is dropped.
TEST(TextureScroll, SlidesTheTextureWrapsAndStopsWhileTimeIsFrozen) {
    TestRuntime t;
    t.loadScene(R"({"objects": [{"name": "Clouds", "components": [
        {"class": "MeshRenderer", "mesh": "plane", "textureOffset": [0.9, 0]},
        {"class": "TextureScroll", "speed": [0.25, -0.5]}]}]})");
    auto* mesh = t->find("Clouds")->getComponent<fl::MeshRenderer>();
    t.frames(10, 0.1);  // one second
    EXPECT_NEAR(mesh->textureOffset.x, 0.15f, 1e-4) << "0.9 + 0.25, within one repeat";
    // The wrap keeps the sign: 0 - 0.5 stays at -0.5 and is not turned into the equivalent 0.5.
    EXPECT_NEAR(mesh->textureOffset.y, -0.5f, 1e-4);
    // The frames still run, but scaled time stands still. An offset advanced by unscaled time
    // would move on by another 0.25 here.
    t->time().timeScale = 0;
    t.frames(10, 0.1);
    EXPECT_NEAR(mesh->textureOffset.x, 0.15f, 1e-4);
}

TEST(BirdFlock, BirdsCircleAWanderingCentreWithBeatingWings) {
    TestRuntime t;
    t.loadScene(R"({"objects": [{"name": "Flock", "position": [30, 14, 0], "components": [
        {"class": "BirdFlock", "count": 5, "radius": 6, "lapSeconds": 8, "wanderRadius": 10,
         "wanderSeconds": 40, "seed": 3}]}]})");
    t.frames(1);
    fl::SceneObject* flock = t->find("Flock");
    auto* flocking = flock->getComponent<game::BirdFlock>();
    ASSERT_EQ(flock->children().size(), 5u);
    // The first bird's place and wing angle are taken after one frame, as the baseline for the
    // movement checks at the end.
    const fl::Vec3 firstAt = flock->children()[0]->localPosition();
    const float firstWing = flock->children()[0]->findChild("wingL")->localRotation().w;
    // Twenty rounds of 30 frames at 1/30 s cover 20 s: two and a half laps of 8 s and half of the
    // 40 s wander.
    for (int second = 0; second < 20; ++second) {
        t.frames(30, 1.0 / 30);
        // The centre is a function of time, so asking for it at the current clock gives the point
        // the birds were just placed around. Both positions are local to the flock object, so its
        // own place at (30, 14, 0) plays no part.
        const fl::Vec3 centre = flocking->centreAt(t->time().time);
        for (fl::SceneObject* bird : flock->children()) {
            const fl::Vec3 off = bird->localPosition() - centre;
            // Distance is measured flat, in x and z, and may reach 6 * 1.3 = 7.8. Height has its
            // own limit of 1.5 either way.
            EXPECT_LE(glm::length(fl::Vec2(off.x, off.z)), 6 * 1.3f + 1e-3f) << bird->name();
            EXPECT_LE(std::abs(off.y), 1.5f + 1e-3f);
        }
    }
    EXPECT_GT(glm::length(flocking->centreAt(0) - flocking->centreAt(10)), 5) << "the centre moves";
    EXPECT_GT(glm::length(flock->children()[0]->localPosition() - firstAt), 1);
    // A wing beating a whole number of times a second would be back at its first angle after
    // exactly 20 s. The extra 7/60 s takes the comparison off that point.
    t.frames(7, 1.0 / 60);
    EXPECT_NE(flock->children()[0]->findChild("wingL")->localRotation().w, firstWing) << "wings beat";
}

TEST(FallingLeaves, LeavesFallSettleOnTheGroundAndRemoveThemselves) {
    TestRuntime t;
    t.loadScene(R"({"objects": [{"name": "Leaves", "position": [10, 0, 5], "components": [
        {"class": "FallingLeaves", "perSecond": 4, "area": [3, 1.5, 3], "fallSpeed": 1, "lifetime": 5}]}]})");
    fl::SceneObject* spawner = t->find("Leaves");
    auto* leaves = spawner->getComponent<game::FallingLeaves>();
    // Thirty rounds of 20 steps of 0.05 s run for 30 s, six leaf lifetimes, so the count has long
    // settled when it is checked below.
    for (int second = 0; second < 30; ++second) {
        t.frames(20, 0.05);
        for (fl::SceneObject* leaf : spawner->children()) {
            // Local to the spawner, so its offset of (10, 0, 5) drops out: heights run from 0 to
            // 3, and x may drift 0.5 past the area's 3.
            const fl::Vec3 at = leaf->localPosition();
            EXPECT_GE(at.y, 0) << "never under the ground";
            EXPECT_LE(at.y, 3 + 1e-4f);
            EXPECT_LE(std::abs(at.x), 3 + 0.5f + 1e-4f);
        }
    }
    // Four a second that live five seconds: about twenty at a time, however long it runs.
    EXPECT_NEAR(static_cast<double>(leaves->liveLeaves()), 20, 2);
    // Counts the scene objects as well as the component's own tally. A leaf dropped from the tally
    // but left in the tree would show up here.
    EXPECT_NEAR(static_cast<double>(spawner->children().size()), 20, 2);
}

// The camera is placed at (50, 50, 50), far outside its bounds. At 1.5 units a second it could not
// fly in during the first second, so the first check in the loop also proves that it is put inside
// at once.
TEST(FreeFlyCamera, FliesBetweenWaypointsInsideItsBoundsLookingAtItsPoint) {
    TestRuntime t;
    t.loadScene(R"({"objects": [{"name": "Cam", "position": [50, 50, 50], "components": [
        {"class": "FreeFlyCamera", "boundsMin": [-2, 1, -3], "boundsMax": [2, 3, 3], "lookAt": [20, 1, 0],
         "speed": 1.5, "pointerLean": 2, "seed": 5}]}]})");
    fl::SceneObject* cam = t->find("Cam");
    auto* fly = cam->getComponent<game::FreeFlyCamera>();
    t.frames(1);
    const fl::Vec3 firstWaypoint = fly->waypoint();
    // The pointer in the corners pulls it against the bounds: it stays inside.
    const fl::Vec2 corners[] = {{0, 0}, {1280, 720}, {1280, 0}, {0, 720}};
    // Forty rounds of one second, with the pointer jumping to another corner each round so the
    // lean pulls a different way.
    for (int step = 0; step < 40; ++step) {
        t->pointer().position = corners[step % 4];
        t.frames(60, 1.0 / 60);
        const fl::Vec3 p = cam->position();
        EXPECT_TRUE(p.x >= -2 - 1e-4f && p.x <= 2 + 1e-4f && p.y >= 1 - 1e-4f && p.y <= 3 + 1e-4f &&
                    p.z >= -3 - 1e-4f && p.z <= 3 + 1e-4f)
            << p.x << " " << p.y << " " << p.z;
        // The point's x of 20 is at least 18 units from the box, so the difference cannot be zero
        // and normalising it is well defined. A dot product of 0.999 allows about 2.5 degrees of
        // error.
        const fl::Vec3 toPoint = glm::normalize(fl::Vec3(20, 1, 0) - p);
        EXPECT_GT(glm::dot(cam->forward(), toPoint), 0.999f);
    }
    EXPECT_NE(fly->waypoint(), firstWaypoint) << "it reached a waypoint and took the next";
}

}  // namespace
