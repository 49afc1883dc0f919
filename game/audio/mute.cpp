/*
 * Flips the shared mute1 flag when the "soundoff" image is pressed, then brings the picture and
 * the listener volume into line with it. The flag lives in the menu state; the component keeps no
 * setting of its own.
 */
#include "game/audio/mute.h"

#include "engine/audio/Audio.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/state/MenuState.h"

namespace game {

void mute::bind(fl::ClassBinder<mute>& c) {
    c.field("muteTex", &mute::muteTex);
    c.field("unMuteTex", &mute::unMuteTex);
    c.state("mute1", &MenuState::mute1);
}

void mute::started() {
    fl::SceneObject* o = runtime().find("soundoff");
    // Without that object the handle is empty: update skips the press check but still applies the
    // flag.
    soundoff = o ? fl::Handle<fl::ScreenImage>(o->getComponent<fl::ScreenImage>()) : fl::Handle<fl::ScreenImage>();
}

void mute::update() {
    fl::Runtime& rt = runtime();
    if (soundoff && soundoff->pressed()) {
        menuState(runtime()).mute1 = !menuState(runtime()).mute1;
        fl::audio::setListenerVolume(rt, menuState(runtime()).mute1 ? 0.0f : 1.0f);
    }
    // Applied every frame, so a volume set elsewhere does not stick here.
    auto* image = getComponent<fl::ScreenImage>();
    // The picture changes on this object's own image, which need not be the one pressed.
    if (image) image->texture = menuState(runtime()).mute1 ? muteTex : unMuteTex;
    const float wanted = menuState(runtime()).mute1 ? 0.0f : 1.0f;
    if (fl::audio::listenerVolume(rt) != wanted) fl::audio::setListenerVolume(rt, wanted);
}

}  // namespace game

using game::mute;
FLETCHER_COMPONENT(mute)
