#include "game/audio/SoundOnOff.h"

#include "engine/audio/Audio.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"

namespace game {

bool soundIsOn(const std::string& saved) { return saved == "On"; }

void SoundOnOff::bind(fl::ClassBinder<SoundOnOff>& c) {
    c.field("onTexture", &SoundOnOff::onTexture);
    c.field("OffTexture", &SoundOnOff::OffTexture);
}

void SoundOnOff::started() {
    fl::Runtime& rt = runtime();
    auto& store = rt.store();
    if (store.getInt("OneTimeSoundCheck") == 0) {
        store.setString("Sound", "On");
        store.setInt("OneTimeSoundCheck", 1);
        fl::audio::setListenerVolume(rt, 1);
    }
    auto* image = getComponent<fl::ScreenImage>();
    if (!soundIsOn(store.getString("Sound"))) {
        fl::audio::setListenerVolume(rt, 0);
        if (image) image->texture = OffTexture;
    } else {
        fl::audio::setListenerVolume(rt, 1);
        if (image) image->texture = onTexture;
    }
}

void SoundOnOff::update() {
    auto* image = getComponent<fl::ScreenImage>();
    if (!image || !image->pressed()) return;
    fl::Runtime& rt = runtime();
    if (!soundIsOn(rt.store().getString("Sound"))) {
        image->texture = onTexture;
        rt.store().setString("Sound", "On");
        fl::audio::setListenerVolume(rt, 1);
    } else {
        fl::audio::setListenerVolume(rt, 0);
        image->texture = OffTexture;
        rt.store().setString("Sound", "Off");
    }
}

}  // namespace game

using game::SoundOnOff;
FLETCHER_COMPONENT(SoundOnOff)
