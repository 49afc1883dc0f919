#pragma once
// The apple level director of "InGame" and "classicmode": picks the theme and
// the level, shows the first level's help and arrow hint, turns apple hits
// into a win (or classic mode's next distance) and character hits or a spent
// budget into a loss, and opens the pause pop-up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/ShotState.h"

namespace game {

class GameManager : public fl::Component {
public:
    // Run state.

    // Scene-set.
    fl::Handle<fl::SceneObject> headApple;
    std::vector<fl::Handle<fl::SceneObject>> lv;
    fl::Handle<fl::ScreenImage> pauseGui;
    fl::Handle<fl::ScreenImage> noOfArrow;
    fl::Handle<fl::ScreenImage> helppop;
    fl::Handle<fl::SceneObject> theme1, theme2;
    fl::Handle<fl::SceneObject> levelFail;
    fl::Handle<fl::SceneObject> pauseObj;
    float buildTexPageWidth = 2400;
    float buildTexPageHeight = 1080;

    // Own state.
    fl::Vec3 intPos{0, 0, 0};
    fl::Quat intRot = fl::identityRotation();
    // The apple put up by the last classic-mode advance.
    fl::Handle<fl::SceneObject> apple;
    fl::Handle<fl::ScreenImage> NextLevel;
    fl::Handle<fl::ScreenText> Distance;
    fl::Handle<fl::ScreenText> DistanceAnim;
    float disCount = 10;
    fl::Vec3 nextLevelposi{0.5f, 0.1f, 1};
    int32_t appleToShoot = 0;

    static void bind(fl::ClassBinder<GameManager>& c);
    void created() override;
    void started() override;
    void update() override;

    void ButtonEvent();
    void DisableLevels();
    void LoadLevel();
    void ClassicMode();
    void GuiTextureSizer(fl::ScreenImage* image, float textureWidth, float textureHeight);
    void arrowAnim();
    fl::Routine TweenHelp();
    void CheckLevelComplete();
    void CheckDistance();
    void checkcamposi();
    void anim();
    void LevelComplet();
    void LevelFailByTime();
    void LevelFail();
    void LevelFailAd();
    void SecondSoundLevelFail();
    void SecondSoundLF();
    void ShowPausePopUp();
    // A character hit releases and hides the classic-mode apple.
    void removeapple();
    void LoadApple();
    void LoadDuplApple();
    void ShowAdNew() {}
    void ShowCamera() {}

    // How many apples a numbered level asks for (0 outside 1..25).
    static int applesToShoot(int level);
    // "20" for 20, "22.5" for 22.5: the distance read-outs.
    static std::string countText(float count);

    // Classic mode's next-distance button is on screen and waits for a press
    // (pointer, keyboard or gamepad alike).
    bool nextShown() const;
    void pressNext();

    // Whether the running level has been decided (the clock stops then).
    bool decided() const { return lost_ || won_; }

private:
    void decide(bool& verdict);  // sets a verdict and tells the run state
    void pulseNext();            // the waiting next-distance button beats
    void celebrate();            // the win sting and a moment of slow time
    fl::Routine slowTheBurst();
    // Set by a character hit or a spent budget: a lost level is not won
    // afterwards by an apple that bursts as it falls.
    bool lost_ = false;
    bool won_ = false;

    // The run state this class reads and writes.
    LevelState& levelRun() { return levelState(runtime()); }
    MenuState& menuRun() { return menuState(runtime()); }
    ShotState& shotRun() { return shotState(runtime()); }
};

}  // namespace game
