#pragma once
// The page of a won numbered level ("LevelComplete"): awards the level's
// score, adds it to the total, unlocks the next level, slides its buttons
// in, draws the two score lines and leads to the next level or home. The
// saved "Win" picks the face: "Win" (the last level) has its own title and
// no next-level button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Gui.h"
#include "engine/ui/ScreenImage.h"
#include "game/ui/PageLayout.h"

namespace fl {
class KeyValueStore;
}

namespace game {

class AchievementToast;

class LevelComplete : public fl::Component {
public:
    fl::Handle<fl::ScreenImage> playGui, homeGui2, achGui, lidGui, moreGui, sharGui, boardGui, titlComGui, titlWinGui;
    fl::Vec3 achGuiPos{1, 0.83f, 3};
    fl::Vec3 lidGuiPos{1, 0.83f, 3};
    fl::Vec3 moreGuiPos{1, 0.03f, 3};
    fl::Vec3 shareGUiPos{1, 0.03f, 3};
    fl::Vec3 titlePos{1, 0.7f, 2};
    fl::Vec3 boardGuiPos{0.485f, 0.24f, 1};
    fl::Handle<fl::GuiSkinAsset> gskin;
    fl::Vec4 clickColor{0.15f, 0.15f, 0.15f, 0.416f};
    float buildTexPageWidth = 1366;
    float buildTexPageHeight = 768;
    fl::Handle<AchievementToast> toast;  // where a first-reached achievement is announced

    // The one line a shared result carries.
    static std::string shareLine(fl::Runtime& rt);

    static void bind(fl::ClassBinder<LevelComplete>& c);
    void started() override;
    void update() override;
    void gui(fl::Gui& gui) override;

    void LoadScore();
    void ControlFontSize(fl::GuiSkinAsset* skin);
    void TweenPage();
    void UnLockLevel();
    void LevelComAd();
    void acchivement();
    void ButtonEvent();

private:
    std::vector<PageRow> page();
};

}  // namespace game
