// Particle emitters: a burst lives its lifetime and goes, the same seed
// gives the same particles, and a trail spreads what a fast mover emits
// along the way it moved.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

// Puts the component's JSON into a scene with one object, E, and hands back that component. The
// JSON must describe a ParticleSystem, since the lookup's result is dereferenced at once; the
// reference is good only while t lives.
ParticleSystem& emitter(TestRuntime& t, const char* json) {
    t.loadScene(std::string(R"({"objects": [{"name": "E", "components": [)") + json + "]}]}");
    return *t->findComponent<ParticleSystem>("E");
}

// With lifetimeRandom at 0 the whole burst dies together, so one count of frames settles when the
// list must be empty.
TEST(Particles, ABurstLivesItsLifetimeAndTheSameSeedGivesTheSameParticles) {
    TestRuntime a, b;
    const char* json = R"({"class": "ParticleSystem", "burstCount": 20, "lifetime": 0.5, "lifetimeRandom": 0, "seed": 7})";
    ParticleSystem& pa = emitter(a, json);
    ParticleSystem& pb = emitter(b, json);
    a.frames(1);
    b.frames(1);
    ASSERT_EQ(pa.particles().size(), 20u);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(pa.particles()[i].position, pb.particles()[i].position);
    // At 1/60 s a frame, 0.5 s is 30 frames; 32 have run by now, which leaves room for rounding.
    a.frames(31);
    EXPECT_TRUE(pa.particles().empty());
    EXPECT_FALSE(pa.alive());
}

TEST(Particles, ATrailSpreadsAFrameOfEmissionAlongTheWayMoved) {
    for (const bool trail : {false, true}) {
        SCOPED_TRACE(trail ? "trail" : "dots");
        TestRuntime t;
        // Zero speed and radius keep each particle where it was emitted, so its x shows the
        // emission point alone.
        ParticleSystem& p = emitter(t, trail ? R"({"class": "ParticleSystem", "burstCount": 0, "rate": 600,
            "lifetime": 1, "lifetimeRandom": 0, "speed": 0, "emitRadius": 0, "trail": true})"
                                             : R"({"class": "ParticleSystem", "burstCount": 0, "rate": 600,
            "lifetime": 1, "lifetimeRandom": 0, "speed": 0, "emitRadius": 0})");
        // A frame at the starting place comes first, so the move falls between two frames;
        // clearing leaves only the second frame's particles to count.
        t.frames(1);
        p.clear();
        p.object().setPosition({10, 0, 0});  // 10 units in one frame
        t.frames(1);
        // 600 a second for 1/60 s makes 10.
        ASSERT_EQ(p.particles().size(), 10u);
        float lowest = 1e9f, highest = -1e9f;
        for (const Particle& q : p.particles()) {
            lowest = std::min(lowest, q.position.x);
            highest = std::max(highest, q.position.x);
        }
        EXPECT_FLOAT_EQ(highest, 10);
        if (trail) {
            // Ten particles over 10 units stand 1 apart, from x = 1 to 10; the starting point, 0,
            // gets none.
            EXPECT_NEAR(lowest, 1, 1e-4) << "spread back along the way";
            EXPECT_GT(p.particles().front().age, p.particles().back().age) << "the ones further back are older";
        } else {
            EXPECT_FLOAT_EQ(lowest, 10) << "all at the mover";
        }
    }
}

}  // namespace
}  // namespace fl::test
