/*
 * Spawns jars at a fixed frame interval, the first at start, each with a linear slide and a timed
 * removal.
 */
#include "game/range/GenerateJarScript.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {
constexpr int32_t kFramesBetweenJars = 13;  // tied to the frame rate
constexpr float kSlide = 32, kSlideSeconds = 2, kJarLife = 3.5f;
}  // namespace

void GenerateJarScript::bind(fl::ClassBinder<GenerateJarScript>& c) {
    c.op("GenerateJars", &GenerateJarScript::GenerateJars);
}

void GenerateJarScript::started() { GenerateJars(); }

void GenerateJarScript::update() {
    // Counts updates, not seconds: the 13th spawns a jar, which at 60 frames a second is about
    // every 0.22 s.
    if (++counter < kFramesBetweenJars) return;
    GenerateJars();
    counter = 0;
}

fl::SceneObject* GenerateJarScript::GenerateJars() {
    fl::Runtime& rt = runtime();
    fl::SceneObject* jar = rt.instantiate("jar", object().position(), fl::identityRotation());
    // A failed spawn returns before the flip below, so the next jar still takes the side this one
    // would have taken.
    if (!jar) return nullptr;
    const float x = jar->position().x + (direct ? -kSlide : kSlide);
    fl::tween::move(jar, {.x = x, .time = kSlideSeconds, .ease = fl::tween::Ease::linear});
    direct = !direct;
    jar->setName("jar");
    rt.destroy(jar, kJarLife);
    return jar;
}

}  // namespace game

using game::GenerateJarScript;
FLETCHER_COMPONENT(GenerateJarScript)
