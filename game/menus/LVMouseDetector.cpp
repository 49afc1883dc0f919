/*
 * Turns a press on a map marker into a scene change chosen by the object's name. The camera is
 * first told to show the loading picture; then home leads to the title menu, and an icon name with
 * a valid number saves that level and loads the play scene.
 */
#include "game/menus/LVMouseDetector.h"

#include <charconv>
#include <string>

#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/Runtime.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"

namespace game {

namespace {
const fl::OpName kActiveLoadingBG{"ActiveLoadingBG"};
constexpr const char* kMapCamera = "Main Camera";
constexpr std::string_view kIcon = "Icon";
}  // namespace

void LVMouseDetector::bind(fl::ClassBinder<LVMouseDetector>& c) { c.field("isLocked", &LVMouseDetector::isLocked); }

void LVMouseDetector::pointerPressed() {
    if (isLocked || !object().activeInHierarchy()) return;
    fl::Runtime& rt = runtime();
    rt.sendMessage(kMapCamera, kActiveLoadingBG);
    const std::string& name = object().name();
    if (name == "home") {
        rt.loadScene(scenes::kTitleMenu);
        return;
    }
    if (name.rfind(kIcon, 0) != 0) return;
    int level = 0;
    const char* first = name.data() + kIcon.size();
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, level);
    // The digits must fill the rest of the name: Icon12 opens level 12, while Icon, Icon12b and
    // Icon26 open none.
    if (ec == std::errc() && end == last && level >= 1 && level <= 25) LoadLevel(level);
}

void LVMouseDetector::LoadLevel(int levelNo) {
    // Saved before the load, since the level number is not passed to loadScene.
    runtime().store().setInt(saved::kLevel, levelNo);
    runtime().loadScene(scenes::kInGame);
}

}  // namespace game

using game::LVMouseDetector;
FLETCHER_COMPONENT(LVMouseDetector)
