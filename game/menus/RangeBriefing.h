#pragma once
// The briefing of a range level ("upgrade"): the level chosen on the chapter
// screen (levelState(runtime()).leveltoload) and its objective in words; play stores
// it as the saved "Level" and opens the range, back returns to the chapters.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/state/LevelState.h"

namespace game {

class RangeBriefing : public fl::Component {
public:
    fl::Handle<fl::ScreenText> titleText, objectiveText;
    fl::Handle<fl::ScreenImage> playGui, backGui;

    static void bind(fl::ClassBinder<RangeBriefing>& c);
    void started() override;
    void update() override;
};

}  // namespace game
