// The sound toggles and players: saved "Sound", the run-only mute, the beep,
// the effect player's pull-sound arming (the menu music is tested with the menus).
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"
#include "game/audio/beepcontrol.h"
#include "game/audio/mute.h"
#include "game/audio/soundcontroller.h"
#include "tests/game/PlayFixture.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"

namespace game {
namespace {

using test::Play;

// A 100 x 100 button at the bottom-left corner, pressed at (50, 50).
const char* kToggleScene = R"({"objects": [
  {"name": "Toggle", "components": [
    {"class": "ScreenImage", "position": [0, 0, 1], "inset": [0, 0, 100, 100]},
    {"class": "SoundOnOff", "onTexture": "on", "OffTexture": "off"}]}]})";

// The mute component sits on MuteIcon, but the button it answers to is a separate object,
// "soundoff". The icon just shows the state, so the tests press one object and read the texture of
// the other.
const char* kMuteScene = R"({"objects": [
  {"name": "soundoff", "components": [{"class": "ScreenImage", "position": [0, 0, 1], "inset": [0, 0, 100, 100]}]},
  {"name": "MuteIcon", "components": [
    {"class": "ScreenImage", "position": [0.5, 0.5, 1], "inset": [0, 0, 10, 10]},
    {"class": "mute", "muteTex": "muted", "unMuteTex": "unmuted"}]}]})";

// Down and up fall in separate frames, so the scene sees a press and then a release. The default
// point is the middle of the 100 x 100 button in both scenes above.
void press(Play& p, float x = 50, float y = 50) {
    p.down(x, y);
    p.frame();
    p.up(x, y);
    p.frame();
}

TEST(SoundOnOff, FirstRunTurnsSoundOnAndLaterRunsApplyTheSavedChoice) {
    struct Case {
        int oneTimeCheck;
        const char* saved;  // nullptr: absent
        const char* savedAfter;
        float volume;
        const char* texture;
    } cases[] = {
        {0, nullptr, "On", 1, "on"},  // a fresh installation
        {0, "Off", "On", 1, "on"},    // the first-run step comes first
        {1, "Off", "Off", 0, "off"},  {1, "On", "On", 1, "on"},
        {1, "on", "on", 0, "off"},    // only exactly "On" is on
        {1, nullptr, "", 0, "off"},
    };
    // Each row gets a new Play, so neither the store nor the volume of one row can leak into the
    // next.
    for (const auto& c : cases) {
        Play p;
        const std::string what = std::to_string(c.oneTimeCheck) + " / " + (c.saved ? c.saved : "absent");
        fl::audio::setListenerVolume(p.rt(), c.volume == 1 ? 0.0f : 1.0f);  // the opposite, to see the change
        p.rt().store().setInt("OneTimeSoundCheck", c.oneTimeCheck);
        // A null row leaves the key unwritten. A missing "Sound" reads back as "", which is not
        // "On", so once the first-run step is past, the last row ends with the sound off.
        if (c.saved) p.rt().store().setString("Sound", c.saved);
        p.t().loadScene(kToggleScene);
        p.frame();
        EXPECT_EQ(p.rt().store().getString("Sound"), c.savedAfter) << what;
        // The mark is 1 afterwards in both kinds of row, so the first-run step cannot overwrite
        // the player's choice on a later start.
        EXPECT_EQ(p.rt().store().getInt("OneTimeSoundCheck"), 1) << what;
        EXPECT_EQ(fl::audio::listenerVolume(p.rt()), c.volume) << what;
        EXPECT_EQ(p.image("Toggle").texture, c.texture) << what;
    }
}

TEST(SoundOnOff, APressSwitchesAndStoresAndTheVolumeOutlivesTheScene) {
    Play p;
    p.rt().store().setInt("OneTimeSoundCheck", 1);
    p.rt().store().setString("Sound", "Loud");  // neither word: off, and "On" at the next switch
    p.t().loadScene(kToggleScene);
    p.frame();
    ASSERT_EQ(fl::audio::listenerVolume(p.rt()), 0);
    // The steps begin with "On" because "Loud" counted as off, and from there they alternate.
    // Store, volume and texture have to change together at each press.
    struct Step {
        const char* saved;
        float volume;
        const char* texture;
    } steps[] = {{"On", 1, "on"}, {"Off", 0, "off"}, {"On", 1, "on"}, {"Off", 0, "off"}};
    for (const auto& s : steps) {
        press(p);
        EXPECT_EQ(p.rt().store().getString("Sound"), s.saved);
        EXPECT_EQ(fl::audio::listenerVolume(p.rt()), s.volume);
        EXPECT_EQ(p.image("Toggle").texture, s.texture);
    }
    // A press outside, and a button held down across frames, switch nothing.
    press(p, 150, 50);
    // The steps ended on "Off". Had the press outside counted, it would be "On" by now and the
    // single switch of this touch would end on "Off", not "On".
    p.down(50, 50);
    p.frames(5);
    EXPECT_EQ(p.rt().store().getString("Sound"), "On") << "one switch per touch";
    p.up(50, 50);
    p.frame();

    // Changes the store behind the component's back while the volume is 1. The next press goes by
    // the saved word, turning "Off" into "On", so the volume stays 1; a toggle that trusted its
    // own memory would have dropped it to 0.
    p.rt().store().setString("Sound", "Off");
    press(p);
    ASSERT_EQ(fl::audio::listenerVolume(p.rt()), 1);
    press(p);
    ASSERT_EQ(fl::audio::listenerVolume(p.rt()), 0);
    // The new scene has no toggle to set the volume again, so the 0 can come only from the
    // runtime's own listener state.
    p.t().loadScene(R"({"objects": []})", "Elsewhere");
    p.frames(3);
    EXPECT_EQ(fl::audio::listenerVolume(p.rt()), 0) << "the listener volume stays as last set";
}

TEST(Mute, TwoPressesReturnTheVolumeAndTheChoiceHoldsEveryFrameWithoutTheSavedKey) {
    Play p;
    // This word would silence a SoundOnOff scene, so the volume of 1 below shows that mute does
    // not look at it.
    p.rt().store().setString("Sound", "Off");
    p.t().loadScene(kMuteScene);
    p.frame();
    EXPECT_EQ(fl::audio::listenerVolume(p.rt()), 1) << "mute1 false: volume 1, whatever is saved";
    EXPECT_EQ(p.image("MuteIcon").texture, "unmuted");
    press(p);
    EXPECT_TRUE(menuState(p.rt()).mute1);
    EXPECT_EQ(fl::audio::listenerVolume(p.rt()), 0);
    EXPECT_EQ(p.image("MuteIcon").texture, "muted");
    // Another component raising the volume does not stick while muted.
    fl::audio::setListenerVolume(p.rt(), 1);
    // One frame is enough, because mute writes the volume again each frame from mute1 instead of
    // just at a press.
    p.frame();
    EXPECT_EQ(fl::audio::listenerVolume(p.rt()), 0);
    press(p);
    EXPECT_FALSE(menuState(p.rt()).mute1);
    EXPECT_EQ(fl::audio::listenerVolume(p.rt()), 1);
    EXPECT_EQ(p.image("MuteIcon").texture, "unmuted");
    press(p, 500, 500);  // on the icon, not on "soundoff"
    EXPECT_FALSE(menuState(p.rt()).mute1);
    EXPECT_EQ(p.rt().store().getString("Sound"), "Off") << "the saved choice is neither read nor written";

    press(p);
    ASSERT_TRUE(menuState(p.rt()).mute1);
    // With no mute component left, nothing rewrites the volume. The flag survives as well, since
    // it is kept in the run's menu state and not in the scene.
    p.t().loadScene(R"({"objects": []})", "Elsewhere");
    p.frames(3);
    EXPECT_EQ(fl::audio::listenerVolume(p.rt()), 0) << "leaving the scene keeps the last volume";
    EXPECT_TRUE(menuState(p.rt()).mute1) << "and the toggle, for the run";
}

TEST(Beep, StartedEveryFramePlaysOnceAndRestartsOnlyAfterAStop) {
    Play p;
    p.rt().store().setInt("Level", 0);  // no countdown to interfere
    p.load("InGame");
    p.frame();
    ASSERT_TRUE(levelState(p.rt()).beeper);
    // Callers may ask for the beep on each frame: while it is playing, startBeepSound() does
    // nothing, so thirty calls leave one play.
    for (int i = 0; i < 30; ++i) {
        levelState(p.rt()).beeper->startBeepSound();
        p.frame();
    }
    EXPECT_EQ(p.played("beep"), 1);
    EXPECT_TRUE(p.source("beep").isPlaying());
    levelState(p.rt()).beeper->stopBeepSound();
    EXPECT_FALSE(p.source("beep").isPlaying());
    // Two calls with no frame between them. The total of 2 means one new play, so the guard works
    // at once and does not wait for the next frame.
    levelState(p.rt()).beeper->startBeepSound();
    levelState(p.rt()).beeper->startBeepSound();
    EXPECT_EQ(p.played("beep"), 2);
}

TEST(EffectPlayer, ThePullSoundPlaysOncePerDrawAndEachEffectCutsOffTheLast) {
    Play p;
    p.rt().store().setInt("Level", 0);
    p.load("InGame");
    p.frame();
    auto* sc = p.find("soundclipps")->getComponent<soundcontroller>();
    ASSERT_NE(sc, nullptr);
    // bowpull() plays and then disarms itself; bowreleasee() arms it again. A caller may therefore
    // repeat it throughout one draw without restarting the sound.
    sc->bowpull();
    sc->bowpull();
    EXPECT_EQ(p.played("bowpull"), 1) << "disarmed by the first pull";
    sc->bowreleasee();
    sc->bowpull();
    EXPECT_EQ(p.played("bowpull"), 2) << "re-armed by the release";
    p.frame();
    EXPECT_EQ(p.source("soundclipps").clip, "bowpull");
    // The effects share one source, so a new one replaces its clip immediately; the checks below
    // run no frame in between.
    sc->levelfailsoundd();
    EXPECT_EQ(p.source("soundclipps").clip, "LEVELFAIL");
    EXPECT_TRUE(p.source("soundclipps").isPlaying());
    struct Case {
        void (soundcontroller::*op)();
        const char* clip;
    } cases[] = {{&soundcontroller::levelcompletesoundd, "levelcomplete"},
                 {&soundcontroller::playArrowHitSound, "arrowhit"},
                 {&soundcontroller::playBottleBlastSound, "bottleburst"},
                 {&soundcontroller::playPotBlastSound, "potburst"}};
    for (const auto& c : cases) {
        // Compared with the count before the call, so that plays from earlier in the run do not
        // matter.
        const int before = p.played(c.clip);
        (sc->*c.op)();
        EXPECT_EQ(p.played(c.clip), before + 1) << c.clip;
        EXPECT_EQ(p.source("soundclipps").clip, c.clip);
    }
}

}  // namespace
}  // namespace game
