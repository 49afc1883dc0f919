#include "game/ui/SceneWords.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenText.h"
#include "game/state/Language.h"

namespace game {

void SceneWords::sceneLoaded(fl::Runtime& rt, fl::Scene& scene) {
    i18n::useLanguage(rt);
    scene.forEachObject([&rt](fl::SceneObject& o) {
        for (auto* t : o.getComponents<fl::ScreenText>()) t->text = i18n::tr(rt, t->text);
        for (auto* t : o.getComponents<fl::WorldText>()) t->text = i18n::tr(rt, t->text);
    });
}

}  // namespace game
