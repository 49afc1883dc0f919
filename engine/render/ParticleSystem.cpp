/*
 * Emits, moves and ages particles on the CPU, one simulate() step per update(). play() spawns the
 * burst and starts the steady emission; simulate() turns the rate into whole particles, spawns
 * them through emit() or emitAlong(), then moves the whole list and removes the expired. Particles
 * draw their variation from one random sequence, so an added or dropped random01() call in emit()
 * changes how a seeded effect looks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace fl {

void ParticleSystem::bind(ClassBinder<ParticleSystem>& c) {
    c.field("playOnStart", &ParticleSystem::playOnStart);
    c.field("burstCount", &ParticleSystem::burstCount);
    c.field("rate", &ParticleSystem::rate);
    c.field("duration", &ParticleSystem::duration);
    c.field("lifetime", &ParticleSystem::lifetime);
    c.field("lifetimeRandom", &ParticleSystem::lifetimeRandom);
    c.field("speed", &ParticleSystem::speed);
    c.field("speedRandom", &ParticleSystem::speedRandom);
    c.field("spread", &ParticleSystem::spread);
    c.field("gravity", &ParticleSystem::gravity);
    c.field("drag", &ParticleSystem::drag);
    c.field("startSize", &ParticleSystem::startSize);
    c.field("endSize", &ParticleSystem::endSize);
    c.field("startColor", &ParticleSystem::startColor);
    c.field("endColor", &ParticleSystem::endColor);
    c.field("emitRadius", &ParticleSystem::emitRadius);
    c.field("texture", &ParticleSystem::texture);
    c.field("additive", &ParticleSystem::additive);
    c.field("seed", &ParticleSystem::seed);
    c.field("maxParticles", &ParticleSystem::maxParticles);
    c.field("trail", &ParticleSystem::trail);
    c.op("play", &ParticleSystem::play);
    c.op("stop", &ParticleSystem::stop);
    c.op("clear", &ParticleSystem::clear);
}
FLETCHER_COMPONENT(ParticleSystem)

void ParticleSystem::started() {
    if (playOnStart) play();
}

void ParticleSystem::update() { simulate(runtime().time().deltaTime); }

// Restarts the emission clock but keeps the particles still alive. With rate 0 only the burst
// appears.
void ParticleSystem::play() {
    emitting_ = rate > 0;
    emitTime_ = 0;
    emitCarry_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

float ParticleSystem::random01() {
    if (!seeded_) {
        rng_ = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0xBF58476D1CE4E5B9ull;
        seeded_ = true;
    }
    // xorshift64*: small, fast and the same on every machine.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to but not
    // including 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

void ParticleSystem::emit(int count) {
    const Vec3 origin = object().position();
    const Quat rot = object().rotation();
    const float halfAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // Spread 0 gives cosMax 1 and every direction along the object's +y; 180 gives -1 and the
    // whole sphere.
    const float cosMax = std::cos(halfAngle);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Uniform over the spherical cap around +y.
        const float cz = 1.0f - random01() * (1.0f - cosMax);
        // Rounding can push cz * cz just above 1, and the square root would then be NaN.
        const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        const float phi = random01() * 6.2831853f;
        const Vec3 dir = rot * Vec3(sz * std::cos(phi), cz, sz * std::sin(phi));
        Particle p;
        const Vec3 jitter(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f);
        p.position = origin + jitter * (2.0f * emitRadius);
        p.velocity = dir * (speed * (1.0f - speedRandom * random01()));
        // The floor of 0.01 keeps the divisions by lifetime in sizeOf() and colorOf() away from
        // zero.
        p.lifetime = std::max(0.01f, lifetime * (1.0f - lifetimeRandom * random01()));
        p.sizeFactor = 0.75f + 0.5f * random01();
        particles_.push_back(p);
    }
}

// Spreads new particles over the path from the last position to the present one, with ages to
// match. Four particles get t of 0.25, 0.5, 0.75 and 1, the last one at the object with age 0.
// Dividing by made, not count, allows for emit() stopping at maxParticles.
void ParticleSystem::emitAlong(int count, const Vec3& from, float span) {
    const Vec3 to = object().position();
    const size_t first = particles_.size();
    emit(count);
    const size_t made = particles_.size() - first;
    for (size_t k = 0; k < made; ++k) {
        const float t = static_cast<float>(k + 1) / static_cast<float>(made);
        Particle& p = particles_[first + k];
        p.position += (from - to) * (1 - t);
        p.age = span * (1 - t);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 origin = object().position();
    if (emitting_) {
        emitTime_ += dt;
        // The fraction is carried over: rate 50 at dt 0.05 gives 2.5, so 2 are emitted and 0.5
        // waits for the next step.
        emitCarry_ += rate * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        if (n > 0) {
            if (trail && hasLastOrigin_) emitAlong(n, lastOrigin_, dt);
            else emit(n);
        }
        if (duration > 0 && emitTime_ >= duration) emitting_ = false;
    }
    // Recorded even while not emitting, so a trail that starts later spans one step and not the
    // whole way since the last emission.
    lastOrigin_ = origin;
    hasLastOrigin_ = true;
    // Drag 2 at dt 0.1 keeps 0.8 of the velocity. The clamp makes a long step stop the particle
    // instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return (startSize + (endSize - startSize) * t) * p.sizeFactor;
}

Vec4 ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startColor + (endColor - startColor) * t;
}

}  // namespace fl
