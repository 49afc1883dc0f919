/*
 * Each frame first forgets the leaves that are gone, then makes the ones that have come due, and
 * last places every leaf from its age. That order matters, because the placing loop uses the
 * object pointers without testing them. A leaf's path depends only on its start, birth time and
 * phase, so no position is carried from frame to frame.
 */
#include "game/scenery/FallingLeaves.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/TimedDestroy.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/SceneryRandom.h"

namespace game {

namespace {
constexpr int kMostPerFrame = 4;  // after a long frame, do not flood the scene
}  // namespace

void FallingLeaves::bind(fl::ClassBinder<FallingLeaves>& c) {
    c.field("perSecond", &FallingLeaves::perSecond);
    c.field("area", &FallingLeaves::area);
    c.field("fallSpeed", &FallingLeaves::fallSpeed);
    c.field("sway", &FallingLeaves::sway);
    c.field("lifetime", &FallingLeaves::lifetime);
    c.field("size", &FallingLeaves::size);
    c.field("color", &FallingLeaves::color);
    c.field("seed", &FallingLeaves::seed);
}

void FallingLeaves::spawn() {
    fl::Runtime& rt = runtime();
    const auto s = static_cast<uint32_t>(seed);
    // Three random indices per leaf: the third leaf made uses 6, 7 and 8.
    const uint32_t k = made_++ * 3;
    fl::SceneObject& leaf = rt.createObject("Leaf", &object());
    // The area holds half-sizes and the box stands on the object, so a y of 2 starts leaves 4
    // units up.
    const fl::Vec3 start{scenery::randomIn(s, k, -area.x, area.x), 2 * area.y,
                         scenery::randomIn(s, k + 1, -area.z, area.z)};
    leaf.setLocalPosition(start);
    leaf.setLocalScale(fl::Vec3(size, size * 0.08f, size * 0.7f));
    auto& mesh = leaf.addComponent<fl::MeshRenderer>();
    mesh.mesh = "sphere";
    mesh.color = color;
    mesh.castShadows = false;
    leaf.addComponent<fl::TimedDestroy>().seconds = lifetime;
    leaves_.push_back({&leaf, start, rt.time().time, scenery::randomPhase(s, k + 2)});
}

void FallingLeaves::update() {
    const fl::Runtime& rt = runtime();
    const double now = rt.time().time;
    // Leaves that removed themselves (or were removed with the scene) go.
    std::erase_if(leaves_, [](const Leaf& l) { return !l.object.get(); });
    // Fractions are carried over: 1.5 leaves per second adds 0.03 in a 0.02 s frame. A negative
    // rate counts as zero.
    owed_ += std::max(perSecond, 0.0f) * rt.time().deltaTime;
    for (int i = 0; owed_ >= 1 && i < kMostPerFrame; ++i, owed_ -= 1) spawn();
    // Drops the backlog: with 15 owed, four are made and the remaining 11 are cut to one.
    owed_ = std::min(owed_, 1.0);
    for (const Leaf& l : leaves_) {
        fl::SceneObject* o = l.object.get();
        const float age = static_cast<float>(now - l.born);
        const float swing = std::sin(age * 1.7f + l.phase);
        // From 4 units up at 0.6 per second a leaf lands after about 6.7 s, leaving 1.3 s of an 8
        // s lifetime on the ground.
        const fl::Vec3 at = l.start + fl::Vec3(swing * sway, -fallSpeed * age, std::cos(age * 1.1f + l.phase) * sway * 0.5f);
        // They settle on the ground: the object's own level.
        o->setLocalPosition({at.x, std::max(at.y, 0.0f), at.z});
        o->setLocalRotation(glm::angleAxis(swing * 0.8f, fl::Vec3(0, 0, 1)) *
                            glm::angleAxis(age * 0.9f + l.phase, fl::Vec3(0, 1, 0)));
    }
}

}  // namespace game

using game::FallingLeaves;
FLETCHER_COMPONENT(FallingLeaves)
