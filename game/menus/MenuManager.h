#pragma once
// The 2D main menu ("menupage"): three pages of screen images, the main page,
// the level-selection page and the settings page, shown by sliding their
// images in from stored start positions and hidden by sliding them back.
// Every frame it tests every button of every page; a hidden page's buttons
// lie off screen. The main page and the dispatch are in MenuManager.cpp, the
// other pages in MenuLevelPage.cpp and MenuSettingsPage.cpp.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/OpName.h"
#include "engine/ui/ScreenImage.h"
#include "game/ui/PageLayout.h"

namespace game {

// The timed call both title-menu components make to show the menu advert.
inline const fl::OpName kMenuAds{"MenuAds"};

class MenuManager : public fl::Component {
public:
    using Image = fl::Handle<fl::ScreenImage>;

    // Run state. A play scene entered before any menu choice runs in classic mode.

    // The main page.
    Image titleGuiA, titleGuiB, titleGuiC, playGui, achGui, lidGui, moreGui, settGui, play_classic;
    fl::Vec3 titleGuiAPos{-0.5f, 1, 2}, titleGuiBPos{-0.5f, 0.6f, 2}, titleGuiCPos{0.6f, 0.6f, 2};
    fl::Vec3 playGuiPos{1.5f, 0.2f, 3}, achGuiPos{0.6f, -0.5f, 3}, lidGuiPos{0.26f, -0.5f, 3};
    fl::Vec3 moreGuiPos{-1.2f, -0.5f, 3}, settGuiPos{0.04f, 1.5f, 2}, play_classicpos{0.6f, 0.3f, 3};

    // The level-selection page: buttons 1 to 10 ("oneGui" ... "tenGui", the
    // eighth "eightGUi") in two rows of five.
    Image levelSelGui, moreSLGui, homeSlGui;
    std::array<Image, 10> levelButtons;
    fl::Vec3 levelselGuiPos{0.3f, -1, 2}, moreSLGuiPos{0.2f, -1.04f, 2}, homeSLGuiPos{0.68f, -1.02f, 2};
    std::array<fl::Vec3, 10> levelButtonPos{{{1, 0.5f, 2}, {1.22f, 0.5f, 2}, {1.41f, 0.5f, 2}, {1.61f, 0.5f, 2},
                                             {1.81f, 0.5f, 2}, {-1, 0.2f, 2}, {-1.22f, 0.2f, 2}, {-1.41f, 0.2f, 2},
                                             {-1.61f, 0.2f, 2}, {-1.81f, 0.2f, 2}}};
    std::string lockTexture;

    // The settings page.
    Image settTileGui, itsGui, zelmoGui, presentGui, moreatStGui, soundOnGui, soundOffGui, soundP, homeStGui, boardGui;
    fl::Vec3 settTileGUiPos{0.3f, -1, 2}, itsGuiPos{-1, 0.5f, 2.5f}, zelmoGuiPos{1, 0.28f, 2.5f};
    fl::Vec3 presentGuiPos{-1, 0.27f, 2.5f}, moreatStGuiPos{1, 0.2f, 2.5f}, soundOnGuiPos{0.9f, -1, 2.5f};
    fl::Vec3 soundOffGuiPos{0.9f, -1, 2.5f}, homeSTGuiPos{0.02f, -1, 2.5f}, boardStGuiPos{0.15f, 0.16f, 1};

    fl::Vec4 defaultColor{0.5f, 0.5f, 0.5f, 0.5f};
    fl::Vec4 clickColor{0.15f, 0.15f, 0.15f, 0.416f};
    Image currentClickBtn;
    float buildTexPageWidth = 1366;
    float buildTexPageHeight = 768;

    static void bind(fl::ClassBinder<MenuManager>& c);
    void created() override { CheckSound(); }
    void started() override;
    void update() override { ButtonAction(); }

    // The main page and the dispatch.
    void CheckSound();
    void TweenMenu();
    void DeTweenMenu();
    void ButtonAction();
    void CheckLevelBtn();
    void MenuAds() {}

    // The level-selection page.
    void SetLevelSelection();
    void TweenLevelSel();
    void DeTweenLevelSel();
    void CheckLocks();
    void SetLockToAll();
    void LoadLevel(int levelNo);

    // The settings page.
    void SetSettingPage();
    void TweenSetting();
    void DeTweenSetting();
    void SwitchSound();

private:
    // A pressed button: the click sound and the press feedback, as its row asks.
    bool pressedWith(const Image& button, bool click, bool feedback);
    std::vector<PageRow> mainPage();
    std::vector<PageRow> levelPage(bool comingIn);
    std::vector<PageRow> settingsPage(bool comingIn);
};

}  // namespace game
