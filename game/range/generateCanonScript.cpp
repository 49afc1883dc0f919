/*
 * Counts its own update calls and spawns a timed shot from the object's current place and heading,
 * once at the start and then at each full count.
 */
#include "game/range/generateCanonScript.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
constexpr int32_t kFramesBetweenShots = 70;  // tied to the frame rate
constexpr float kShotLife = 3.3f;
}  // namespace

void generateCanonScript::bind(fl::ClassBinder<generateCanonScript>& c) {
    c.op("generateCanon", &generateCanonScript::generateCanon);
}

void generateCanonScript::started() { generateCanon(); }

void generateCanonScript::update() {
    // Counted before the test: a counter of 69 becomes 70 and fires, then returns to zero for the
    // next round.
    if (++counter < kFramesBetweenShots) return;
    generateCanon();
    counter = 0;
}

fl::SceneObject* generateCanonScript::generateCanon() {
    fl::Runtime& rt = runtime();
    fl::SceneObject* shot = rt.instantiate("targetarrow", object().position(), object().rotation());
    if (shot) rt.destroy(shot, kShotLife);
    return shot;
}

}  // namespace game

using game::generateCanonScript;
FLETCHER_COMPONENT(generateCanonScript)
