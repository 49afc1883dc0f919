#pragma once
// The play scenes' pause pop-up: the director opens it with time frozen;
// resume, retry and home leave it with time running again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace game {

class PausePopUp : public fl::Component {
public:
    fl::Handle<fl::ScreenImage> pauseTitle, homeGui, moregameGui, retryGui, playGui, boardGui;
    fl::Handle<fl::ScreenImage> optionsGui;  // opens the options over the pop-up
    fl::Handle<fl::ScreenText> optionsWord;  // written on it
    float buildTexPageWidth = 1366;
    float buildTexPageHeight = 768;

    static void bind(fl::ClassBinder<PausePopUp>& c);
    void started() override;
    void update() override;

    void ButtonEvent();
    void HidePopUp();
};

}  // namespace game
