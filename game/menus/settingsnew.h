#pragma once
// The settings scene ("settingsnew"): fits and slides in its pictures; its
// home button returns to the title menu and its options button opens the
// options page. The sound switch picture carries its own behaviour
// (SoundOnOff).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace game {

class settingsnew : public fl::Component {
public:
    fl::Handle<fl::ScreenImage> settingsdummy, settingstitle, igm, home, soundoff, options;
    fl::Handle<fl::ScreenText> optionsWord;  // written on the options button

    static void bind(fl::ClassBinder<settingsnew>& c);
    void started() override;
    void update() override;
    void ButtonEvent();
};

}  // namespace game
