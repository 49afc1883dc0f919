/*
 * Remembers for each text component its English and the words last put there, keyed by its
 * address. Loading a scene adds its texts and translates them, and retranslate goes over the same
 * entries. A destroyed component's entry is dropped, so no dead pointer is followed.
 */
#include "game/ui/SceneWords.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenText.h"
#include "game/state/Language.h"

namespace game {

namespace {
template <class Text>
void translate(fl::Runtime& rt, Text& t, SceneWords::Words& w) {
    // A text the game has since written itself is its own business.
    if (t.text != w.shown) return;
    // Always from the English; both copies change together, so the test above still holds next
    // time.
    t.text = w.shown = i18n::tr(rt, w.english);
}
}  // namespace

void SceneWords::sceneLoaded(fl::Runtime& rt, fl::Scene& scene) {
    i18n::useLanguage(rt);
    scene.forEachObject([&](fl::SceneObject& o) {
        // A text already known keeps its first entry, and so its English.
        for (auto* t : o.getComponents<fl::ScreenText>())
            translate(rt, *t, words_.try_emplace(t, Words{t->text, t->text}).first->second);
        for (auto* t : o.getComponents<fl::WorldText>())
            translate(rt, *t, words_.try_emplace(t, Words{t->text, t->text}).first->second);
    });
}

void SceneWords::componentDestroying(fl::Runtime&, fl::Component& c) { words_.erase(&c); }

void SceneWords::retranslate(fl::Runtime& rt) {
    for (auto& [component, w] : words_) {
        if (auto* t = dynamic_cast<fl::ScreenText*>(component)) translate(rt, *t, w);
        else if (auto* wt = dynamic_cast<fl::WorldText*>(component)) translate(rt, *wt, w);
    }
}

}  // namespace game
