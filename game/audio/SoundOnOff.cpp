/*
 * Applies the saved sound setting to the listener volume and the button picture at the start, and
 * flips setting, volume and picture together on a press. A stored flag marks that the setting has
 * been given its first value, so later starts keep what the player chose.
 */
#include "game/audio/SoundOnOff.h"

#include "engine/audio/Audio.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"
#include "game/state/SavedKeys.h"

namespace game {

bool soundIsOn(const std::string& value) { return value == saved::kSoundOn; }

void SoundOnOff::bind(fl::ClassBinder<SoundOnOff>& c) {
    c.field("onTexture", &SoundOnOff::onTexture);
    c.field("OffTexture", &SoundOnOff::OffTexture);
}

void SoundOnOff::started() {
    fl::Runtime& rt = runtime();
    auto& store = rt.store();
    // Without this flag every start would overwrite a saved Off with On.
    if (store.getInt(saved::kOneTimeSoundCheck) == 0) {
        store.setString(saved::kSound, saved::kSoundOn);
        store.setInt(saved::kOneTimeSoundCheck, 1);
        fl::audio::setListenerVolume(rt, 1);
    }
    auto* image = getComponent<fl::ScreenImage>();
    // The volume is applied even when the object has no image; only the picture is skipped.
    if (!soundIsOn(store.getString(saved::kSound))) {
        fl::audio::setListenerVolume(rt, 0);
        if (image) image->texture = OffTexture;
    } else {
        fl::audio::setListenerVolume(rt, 1);
        if (image) image->texture = onTexture;
    }
}

void SoundOnOff::update() {
    auto* image = getComponent<fl::ScreenImage>();
    // Without an image there is nothing to press, so the setting stays as it is.
    if (!image || !image->pressed()) return;
    fl::Runtime& rt = runtime();
    if (!soundIsOn(rt.store().getString(saved::kSound))) {
        image->texture = onTexture;
        rt.store().setString(saved::kSound, saved::kSoundOn);
        fl::audio::setListenerVolume(rt, 1);
    } else {
        fl::audio::setListenerVolume(rt, 0);
        image->texture = OffTexture;
        rt.store().setString(saved::kSound, saved::kSoundOff);
    }
}

}  // namespace game

using game::SoundOnOff;
FLETCHER_COMPONENT(SoundOnOff)
