#pragma once
// Bursts of small camera-facing sprites: apple bursts, blood, shards. The
// simulation runs in the every-frame hook on scaled game time with a seeded
// generator, so headless runs see the same particles that a window draws.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float sizeFactor = 1;  // per-particle variation of the size
};

class ParticleSystem : public Component {
public:
    bool playOnStart = true;
    int32_t burstCount = 30;  // emitted at once when played
    float rate = 0;           // and per second afterwards
    float duration = 0;       // seconds of emission at the rate (0: until stopped)
    float lifetime = 1;
    float lifetimeRandom = 0.3f;  // fraction of the lifetime taken off at random
    float speed = 3;
    float speedRandom = 0.4f;
    float spread = 60;  // half-angle of the emission cone around the object's up axis, degrees
    float gravity = 6;  // downward acceleration, units/s^2
    float drag = 0.5f;  // velocity lost per second, as a fraction
    float startSize = 0.15f;
    float endSize = 0.05f;
    Vec4 startColor{1, 1, 1, 1};
    Vec4 endColor{1, 1, 1, 0};
    float emitRadius = 0.05f;  // particles start within this sphere around the object
    std::string texture;       // empty: a soft round dot
    bool additive = false;
    int32_t seed = 1;
    int32_t maxParticles = 1000;
    // Particles made at the rate are spread along the way the object moved
    // since the last frame (each as old as its place on it), so a fast mover
    // leaves an unbroken streak instead of a dot a frame.
    bool trail = false;

    static void bind(ClassBinder<ParticleSystem>& c);
    void started() override;
    void update() override;

    // Named operations.
    void play();   // a burst now, then emission at the rate
    void stop();   // no new particles; live ones finish
    void clear();  // removes every particle

    // Simulation, exposed for the renderer and tests.
    void simulate(float dt);
    void emit(int count);
    // `count` particles along the way from `from` to the object's place, the
    // first as old as `span` seconds, the last new.
    void emitAlong(int count, const Vec3& from, float span);
    const std::vector<Particle>& particles() const { return particles_; }
    bool alive() const { return emitting_ || !particles_.empty(); }
    // Size and colour of a particle at its age.
    float sizeOf(const Particle& p) const;
    Vec4 colorOf(const Particle& p) const;

private:
    float random01();
    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
    bool seeded_ = false;
    bool emitting_ = false;
    float emitTime_ = 0;
    float emitCarry_ = 0;
    Vec3 lastOrigin_{0, 0, 0};
    bool hasLastOrigin_ = false;
};

}  // namespace fl
