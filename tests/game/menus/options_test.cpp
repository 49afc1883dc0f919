// The options page, opened from the settings scene: the music slider sets
// and plays its level as it is dragged, the aim guide and the quality step
// through their choices, the reset asks twice and keeps the options, and Esc
// or the close button closes the page. Every choice is kept at once (the
// display's by the window, which the host stands for here).
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/menus/DesktopKeys.h"
#include "game/ui/OptionsPage.h"
#include "game/state/Options.h"
#include "game/state/Records.h"
#include "tests/game/screens/ScreenFixture.h"

namespace game::test {
namespace {

// The page's pieces of one name, in the order the page made them.
std::vector<fl::SceneObject*> pieces(fl::Runtime& rt, const std::string& name) {
    std::vector<fl::SceneObject*> out;
    if (fl::SceneObject* page = rt.find(OptionsPage::kObjectName))
        for (fl::SceneObject* c : page->children())
            if (c->name() == name) out.push_back(c);
    return out;
}

fl::Vec2 centreOf(fl::SceneObject* o) {
    const fl::Rect r = o->getComponent<fl::ScreenImage>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(Options, ThePageKeepsEachChoiceAtOnceAndTheResetAsksTwice) {
    Screens s;
    auto audio = std::make_unique<fl::audio::AudioSystem>(fl::audio::AudioConfig{});
    fl::audio::AudioSystem* sound = audio.get();
    s.rt().addSubsystem(std::move(audio));
    s.load("settingsnew");
    s.seconds(0.5);
    s.press("optionsbtn");
    ASSERT_NE(s.rt().find(OptionsPage::kObjectName), nullptr) << "opened from the settings";
    s.seconds(0.1);

    // The music slider, dragged from its knob to the middle of its track.
    const auto tracks = pieces(s.rt(), "OptionTrack");
    const auto knobs = pieces(s.rt(), "OptionKnob");
    ASSERT_EQ(tracks.size(), 2u);
    const fl::Rect track = tracks[0]->getComponent<fl::ScreenImage>()->screenRect();
    s.dragAt(centreOf(knobs[0]), {track.x + track.width / 2, track.y + track.height / 2});
    EXPECT_NEAR(options::musicVolume(s.rt().store()), 50, 1);
    EXPECT_NEAR(sound->musicVolume(), 0.5f, 0.011f) << "heard at once";
    EXPECT_EQ(sound->effectsVolume(), 1);

    auto* page = s.rt().findComponent<OptionsPage>(OptionsPage::kObjectName);
    const auto buttons = pieces(s.rt(), "OptionButton");  // aim guide, fullscreen, quality, language, reset
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(page->aimWord(), "Levels 1-3");
    s.pressAt(centreOf(buttons[0]));
    EXPECT_EQ(options::aimGuide(s.rt().store()), options::AimGuide::On);
    s.pressAt(centreOf(buttons[0]));
    EXPECT_EQ(page->aimWord(), "Off");
    EXPECT_EQ(page->qualityWord(), "Full");
    s.pressAt(centreOf(buttons[2]));
    EXPECT_EQ(options::quality(s.rt()), "0.75");
    EXPECT_EQ(page->qualityWord(), "3/4");
    s.pressAt(centreOf(buttons[1]));
    int fullscreenCalls = 0, qualityCalls = 0;
    for (const auto& e : s.rt().events().ofKind("host")) {
        fullscreenCalls += e.name == "fullscreen";
        qualityCalls += e.name == "quality" && e.arg == "0.75";
    }
    EXPECT_EQ(fullscreenCalls, 1);
    EXPECT_EQ(qualityCalls, 1) << "the display is asked at once";

    // Progress goes on the third press; the options stay.
    s.rt().store().setInt("LevelsUnlocked", 7);
    records::noteWin(s.rt().store(), 3, 2000, 2, 20);
    s.pressAt(centreOf(buttons[4]));
    EXPECT_EQ(page->resetWord(), "Sure?");
    s.pressAt(centreOf(buttons[4]));
    EXPECT_EQ(page->resetWord(), "Really?");
    EXPECT_EQ(s.rt().store().getInt("LevelsUnlocked"), 7) << "not yet";
    s.pressAt(centreOf(buttons[4]));
    EXPECT_EQ(s.rt().store().getInt("LevelsUnlocked"), 1);
    EXPECT_FALSE(records::level(s.rt().store(), 3).won());
    EXPECT_NEAR(options::musicVolume(s.rt().store()), 50, 1) << "the options are kept";
    EXPECT_EQ(options::quality(s.rt()), "0.75");

    // The language: System, English, Deutsch... the page speaks it at once,
    // and so do the scene's own words.
    EXPECT_EQ(page->languageWord(), "System");
    s.pressAt(centreOf(buttons[3]));
    EXPECT_EQ(page->languageWord(), "English");
    s.pressAt(centreOf(buttons[3]));
    EXPECT_EQ(page->languageWord(), "Deutsch");
    s.seconds(0.1);
    EXPECT_EQ(s.rt().findComponent<fl::ScreenText>("OptionsPage/OptionsTitle")->text, "OPTIONEN");

    EXPECT_TRUE(keys::closePage(s.rt())) << "as Esc does";
    s.seconds(0.1);
    EXPECT_EQ(s.rt().find(OptionsPage::kObjectName), nullptr);
    EXPECT_FALSE(keys::closePage(s.rt()));
    EXPECT_EQ(s.rt().loadedSceneName(), "settingsnew") << "and nothing more";
}

// The quality is the window's (a run setting from its file); a choice kept
// with the progress before the window kept it holds until another is made.
TEST(Options, TheQualityIsTheWindowsChoiceElseTheOneKeptBefore) {
    const struct {
        const char* setting;
        const char* older;
        const char* shown;
    } cases[] = {{"", "", "1"}, {"", "0.5", "0.5"}, {"auto", "0.5", "auto"}, {"", "0.3", "1"}};
    for (const auto& c : cases) {
        Screens s;
        s.rt().setSetting(options::kQualitySetting, c.setting);
        if (*c.older) s.rt().store().setString(options::kOlderQuality, c.older);
        EXPECT_EQ(options::quality(s.rt()), c.shown) << c.setting << " / " << c.older;
    }
}

}  // namespace
}  // namespace game::test
