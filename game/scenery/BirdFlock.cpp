/*
 * Builds every bird once at the start as child objects, then poses the whole flock each frame
 * straight from the clock. Nothing is accumulated between frames: a bird's place follows from the
 * time and the four random values it drew at birth. The birds are held by handles, so one that has
 * gone is passed over while the others fly on.
 */
#include "game/scenery/BirdFlock.h"

#include <cmath>
#include <string>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/SceneryRandom.h"

namespace game {

namespace {
constexpr float kFlapDegrees = 35;

fl::SceneObject& shape(fl::Runtime& rt, const std::string& name, fl::SceneObject& parent, const char* mesh,
                       const fl::Vec3& at, const fl::Vec3& scale, const fl::Vec4& color) {
    fl::SceneObject& o = rt.createObject(name, &parent);
    o.setLocalPosition(at);
    o.setLocalScale(scale);
    auto& m = o.addComponent<fl::MeshRenderer>();
    m.mesh = mesh;
    m.color = color;
    m.castShadows = false;
    return o;
}
}  // namespace

void BirdFlock::bind(fl::ClassBinder<BirdFlock>& c) {
    c.field("count", &BirdFlock::count);
    c.field("radius", &BirdFlock::radius);
    c.field("lapSeconds", &BirdFlock::lapSeconds);
    c.field("wanderRadius", &BirdFlock::wanderRadius);
    c.field("wanderSeconds", &BirdFlock::wanderSeconds);
    c.field("flapsPerSecond", &BirdFlock::flapsPerSecond);
    c.field("size", &BirdFlock::size);
    c.field("color", &BirdFlock::color);
    c.field("seed", &BirdFlock::seed);
}

void BirdFlock::started() {
    fl::Runtime& rt = runtime();
    const auto s = static_cast<uint32_t>(seed);
    for (int32_t i = 0; i < count; ++i) {
        // Each bird owns four random indices, so bird 2 draws from 8 to 11. A fifth draw needs a
        // wider stride, or neighbouring birds would share values.
        const auto k = static_cast<uint32_t>(i) * 4;
        fl::SceneObject& body = shape(rt, "Bird" + std::to_string(i), object(), "sphere", {0, 0, 0},
                                      fl::Vec3(0.12f, 0.08f, 0.3f) * size, color);
        // Wings hinge at the body's sides: each is a child pivot turned to flap.
        auto wing = [&](const char* name, float side) -> fl::SceneObject& {
            fl::SceneObject& pivot = rt.createObject(name, &body);
            pivot.setLocalPosition({side * 0.04f * size, 0, 0});
            shape(rt, "feathers", pivot, "box", {side * 0.2f * size, 0, 0}, fl::Vec3(0.4f, 0.02f, 0.14f) * size, color);
            return pivot;
        };
        Bird b;
        b.body = &body;
        b.leftWing = &wing("wingL", -1);
        b.rightWing = &wing("wingR", 1);
        b.phase = scenery::randomPhase(s, k);
        // With a flock radius of 6 the circles run from 4.2 to 7.8 units.
        b.radius = radius * scenery::randomIn(s, k + 1, 0.7f, 1.3f);
        b.height = scenery::randomIn(s, k + 2, -1.5f, 1.5f);
        b.flapPhase = scenery::randomPhase(s, k + 3);
        birds_.push_back(b);
    }
    // Poses the birds at once; until then they all sit at the flock's origin.
    update();
}

// The whole laps are dropped in double before narrowing to float, which keeps the angle fine after
// hours of play. With a period of 90 s, t = 112.5 leaves 0.25 of a lap, so a wanderRadius of 10
// gives (0, 0, 10). A period of zero or less holds the centre at angle 0.
fl::Vec3 BirdFlock::centreAt(double t) const {
    const float a = wanderSeconds > 0 ? static_cast<float>(std::fmod(t / wanderSeconds, 1.0)) * scenery::kFullTurn : 0;
    return {std::cos(a) * wanderRadius, 0, std::sin(a) * wanderRadius};
}

void BirdFlock::update() {
    const double t = runtime().time().time;
    const fl::Vec3 centre = centreAt(t);
    const float lap = lapSeconds > 0 ? static_cast<float>(std::fmod(t / lapSeconds, 1.0)) * scenery::kFullTurn : 0;
    for (const Bird& b : birds_) {
        fl::SceneObject* body = b.body.get();
        if (!body) continue;
        const float a = b.phase + lap;
        body->setLocalPosition(centre + fl::Vec3(std::cos(a) * b.radius, b.height, std::sin(a) * b.radius));
        // Flying round the circle: facing along it, banked a little inward.
        const fl::Vec3 along(-std::sin(a), 0, std::cos(a));
        // The heading is the tangent of the bird's own circle: at angle 0 it sits on +x and faces
        // +z. The drift of the centre is not counted in.
        const fl::Quat heading = fl::lookRotation(along);
        body->setLocalRotation(heading * glm::angleAxis(glm::radians(-12.0f), fl::Vec3(0, 0, 1)));
        // The time is wrapped to keep the sine's argument small. At 2.5 flaps per second, 1000 s
        // hold 2500 whole beats, so the wrap shows no jump.
        const float flap = glm::radians(kFlapDegrees) *
                           std::sin(scenery::kFullTurn * flapsPerSecond * static_cast<float>(std::fmod(t, 1000.0)) + b.flapPhase);
        // Opposite signs mirror the wings, so both tips rise and fall together.
        if (auto* l = b.leftWing.get()) l->setLocalRotation(glm::angleAxis(-flap, fl::Vec3(0, 0, 1)));
        if (auto* r = b.rightWing.get()) r->setLocalRotation(glm::angleAxis(flap, fl::Vec3(0, 0, 1)));
    }
}

}  // namespace game

using game::BirdFlock;
FLETCHER_COMPONENT(BirdFlock)
