/*
 * Runs the level map from its camera. At the start it hides the loading picture, sets the clock
 * going and matches the lock objects to the saved count of unlocked levels, then decorates the
 * markers of won levels from the saved records. After that each frame only pans: a drag sets
 * offset, the camera moves by it, and once the pointer is up the same offset shrinks into a glide.
 */
#include "game/menus/LVScript.h"

#include <algorithm>
#include <string>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ScreenText.h"
#include "game/ads/Adverts.h"
#include "game/state/Language.h"
#include "game/state/Records.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {
const fl::Vec4 kWonFace{0.93f, 0.72f, 0.2f, 1};  // gold
const fl::Vec3 kBestOverMarker{0, 1.0f, -0.1f};
}  // namespace

void LVScript::bind(fl::ClassBinder<LVScript>& c) {
    // The scene sets lock1 ... lock26 by name.
    static const std::array<std::string, 26> names = [] {
        std::array<std::string, 26> n;
        // Names count from 1 and slots from 0: lock1 is slot 0, lock26 slot 25.
        for (size_t i = 0; i < n.size(); ++i) n[i] = "lock" + std::to_string(i + 1);
        return n;
    }();
    for (size_t i = 0; i < names.size(); ++i) c.fieldAt(names[i], &LVScript::locks, i);
    c.field("loadingTexture", &LVScript::loadingTexture);
    c.op("checkLocks", &LVScript::checkLocks);
    c.op("Scroll", &LVScript::Scroll);
    c.op("ActiveLoadingBG", &LVScript::ActiveLoadingBG);
    c.op("LevelComAd", &LVScript::LevelComAd);
}

void LVScript::started() {
    fl::Runtime& rt = runtime();
    if (loadingTexture) {
        loadingTexture->object().setActive(false);
        loadingTexture->inset = {0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    }
    rt.time().timeScale = 1;
    checkLocks();
}

// A count of 0 is saved as 1, so level 1 is open from the start. With n = 3, slots 0 to 2 become
// active and slots 3 to 24 inactive. A count outside 1 to 25 returns before markWins as well.
void LVScript::checkLocks() {
    fl::KeyValueStore& store = runtime().store();
    int n = store.getInt(saved::kLevelsUnlocked);
    if (n == 0) {
        store.setInt(saved::kLevelsUnlocked, 1);
        n = 1;
    }
    if (n < 1 || n > 25) return;  // every lock keeps its scene state
    for (int k = 1; k <= 25; ++k)
        if (locks[k - 1]) locks[k - 1]->setActive(k <= n);
    // The 26th object has no level of its own; it shows only once the count reaches 25.
    if (locks[25]) locks[25]->setActive(n == 25);
    markWins();
}

// A won level's marker turns gold and carries its best win over it; an
// open one keeps its colour.
void LVScript::markWins() {
    // Each call creates new "best" objects without looking for earlier ones; started() makes one
    // such pass, through checkLocks.
    fl::Runtime& rt = runtime();
    for (int k = 1; k <= 25; ++k) {
        const records::LevelRecord best = records::level(rt.store(), k);
        fl::SceneObject* icon = locks[k - 1] ? locks[k - 1]->findChild("Icon" + std::to_string(k)) : nullptr;
        if (!best.won() || !icon) continue;
        if (fl::SceneObject* face = icon->findChild("face"))
            if (auto* mesh = face->getComponent<fl::MeshRenderer>()) mesh->color = kWonFace;
        // Made a child of the marker, so the line is placed relative to it and is hidden along
        // with it.
        fl::SceneObject& line = rt.createObject("best", icon);
        line.setLocalPosition(kBestOverMarker);
        auto& words = line.addComponent<fl::WorldText>();
        words.text = i18n::format(rt, best.arrows == 1 ? "{0} arrow \u00B7 {1} s" : "{0} arrows \u00B7 {1} s",
                                  {std::to_string(best.arrows), std::to_string(best.seconds)});
        words.fontSize = 48;
        words.characterSize = 0.035f;
        words.bold = true;
        words.color = {1, 0.96f, 0.86f, 1};
        words.outline = {0.1f, 0.06f, 0.03f, 0.95f};
    }
}

void LVScript::Scroll() {
    const fl::Pointer& p = runtime().pointer();
    if (p.wentDown) {
        onpress = true;
        // Starting from the press position makes this frame's xdiff 0, which also stops a glide
        // still running.
        initx = p.position.x;
    }
    if (p.wentUp) onpress = false;
    if (!onpress) {
        // Applied once per frame: an offset of 0.4 becomes 0.38, then 0.361.
        offset *= kGlide;
    } else {
        xdiff = p.position.x - initx;
        // Moved up every frame, so xdiff is the movement since the last frame, not since the
        // press. 20 pixels give an offset of 0.4; a pointer held still gives 0, and so no glide on
        // release.
        initx = p.position.x;
        offset = xdiff * kPanPerPixel;
    }
    fl::SceneObject& cam = object();
    // Subtracted so that the map follows the pointer: a drag to the right moves the camera left.
    cam.setPosition(cam.position() - cam.right() * offset);
    fl::Vec3 at = cam.position();
    if (at.x < kMinX || at.x > kMaxX) {
        at.x = std::clamp(at.x, kMinX, kMaxX);
        cam.setPosition(at);
    }
}

void LVScript::ActiveLoadingBG() {
    if (loadingTexture) loadingTexture->object().setActive(true);
}

void LVScript::LevelComAd() { ads::showIfLoaded(runtime()); }

}  // namespace game

using game::LVScript;
FLETCHER_COMPONENT(LVScript)
