// What is heard: clips played by sources and one-shots, measured in the
// recorded mix; listener volume; the event log of clip starts and volume
// changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

constexpr double kPlaybackDt = 1.0 / 32;     // exact in binary: frame edges fall on whole sample counts
// At the tone's 440 Hz, half a second holds exactly 220 periods, so a looped tone joins its own
// start without a jump and its RMS stays level across the seam.
constexpr double kToneSeconds = 0.5;
// About 0.354. It rests on writeTone's default amplitude of 0.5, a peak that softLimit passes
// unchanged; two tones at once could peak at 1.0 and be bent.
constexpr double kFull = 0.5 / M_SQRT2;  // RMS of the test tone at full gain

// A runtime with an audio system that records its mix, a camera (the
// listener) at the origin looking along +z, and a test tone "tone".
class Mix : public ::testing::Test {
public:
    void SetUp() override {
        writeTone(t.contentDir() / "sounds" / "tone.wav", kToneSeconds);
        audio::AudioConfig config;
        config.recordPath = (out.path() / "mix.wav").string();
        auto system = std::make_unique<audio::AudioSystem>(config);
        // Taken before the move, because the runtime owns the system afterwards. The pointer is
        // only borrowed and must not be used once t is gone.
        audio_ = system.get();
        t->addSubsystem(std::move(system));
    }

    // sourceFields is pasted as raw JSON straight after the clip entry, so it must be empty or
    // begin with a comma. A test may call this several times; the recording and the clock run on,
    // so windows are measured from now() and not from zero.
    void scene(const std::string& sourceFields, const Vec3& at = {0, 0, 0}, const std::string& name = "Test") {
        t.loadScene(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]},
            {"name": "Speaker", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
                        std::to_string(at.z) + R"(], "components": [{"class": "AudioSource", "clip": "tone")" +
                        sourceFields + "}]}]}",
                    name);
    }
    // Looked up on each call instead of being kept, since scene() and the scripts can replace or
    // destroy the Speaker. The result is dereferenced unchecked, so the object must exist.
    AudioSource& source() { return *t->find("Speaker")->getComponent<AudioSource>(); }
    // Time passes in whole frames, rounded to the nearest: 0.25 s is 8 frames, but 0.1 s is 3.2
    // frames and becomes 3, or 0.09375 s. Where the exact end matters, read now() after stepping.
    void seconds(double s) { t.frames(static_cast<int>(std::lround(s / kPlaybackDt)), kPlaybackDt); }
    // Unscaled time goes on counting at time scale 0, as the recording does, so it serves as the
    // position in the WAV. Scaled time would fall behind it in the pause test.
    double now() const { return const_cast<TestRuntime&>(t)->time().unscaledTime; }

    // Returns everything mixed since the test began, not just the latest stretch. The flush has to
    // come first so that the file holds the frames already run.
    audio::Clip recording() {
        audio_->flushRecording();
        return audio::loadWav(out.path() / "mix.wav");
    }
    std::vector<std::string> soundEvents() {
        std::vector<std::string> names;
        for (const auto& e : t->events().ofKind("sound")) names.push_back(e.name);
        return names;
    }

    // Declared before t and therefore destroyed after it, so the folder is still there while the
    // runtime and its recording audio system shut down.
    TempDir out;
    TestRuntime t;
    audio::AudioSystem* audio_ = nullptr;
};

void expectLevel(const audio::Clip& c, double from, double to, double left, double right, const std::string& what) {
    // The slack is 3% of the louder channel plus a floor of 0.002, which keeps silence testable.
    // At full level that is 0.0106 + 0.002, about 0.013; when both sides should be silent it is
    // 0.002.
    const double tol = 0.03 * std::max(left, right) + 0.002;
    EXPECT_NEAR(rms(c, 0, from, to), left, tol) << what << ", left, " << from << "-" << to << " s";
    EXPECT_NEAR(rms(c, 1, from, to), right, tol) << what << ", right, " << from << "-" << to << " s";
}

TEST_F(Mix, APlayedClipSoundsInItsWindowAndNowhereElse) {
    // From a source and as a one-shot at the listener: the same tone, at the
    // same level, starting at the frame it was asked for.
    struct Case {
        const char* what;
        std::function<void(Mix&)> play;
    };
    const Case cases[] = {
        {"source", [](Mix& m) { m.source().play(); }},
        {"one-shot", [](Mix& m) { audio::playOneShot(m.t.rt(), "tone", {0, 0, 1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene("");
        // Computed before stepping, yet equal to now() at the play call, because 0.25 s is exactly
        // 8 frames.
        const double start = now() + 0.25;
        seconds(0.25);
        c.play(*this);
        seconds(1.0);
        const audio::Clip mix = recording();
        ASSERT_EQ(mix.channels, 2);
        ASSERT_EQ(mix.sampleRate, 44100);
        // rms() clamps its window to the recording and returns 0 for an empty one, so without this
        // check a recording that ended early would pass as silence in the "after" window.
        ASSERT_GE(mix.seconds(), start + 1.0 - 1e-3);
        expectLevel(mix, start - 0.25, start - 0.001, 0, 0, "before");
        // The windows keep 1 ms clear of the edges in silence and 5 ms inside the tone, so the
        // onset and the end do not disturb the measured level.
        expectLevel(mix, start + 0.005, start + kToneSeconds - 0.005, kFull, kFull, "during");
        expectLevel(mix, start + kToneSeconds + 0.001, start + 1.0, 0, 0, "after");
    }
}

TEST_F(Mix, ListenerVolumeScalesEverythingAndZeroIsSilent) {
    struct Case {
        float set;
        float kept;  // clamped to 0..1
    };
    const Case cases[] = {{1, 1}, {0.5f, 0.5f}, {0.25f, 0.25f}, {0, 0}, {3, 1}, {-1, 0}};
    scene(R"(, "loop": true)");
    source().play();
    seconds(0.25);
    // One looping tone plays through all the cases and only the listener volume changes. The last
    // two values lie out of range and must be kept as 1 and 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        audio::setListenerVolume(t.rt(), c.set);
        EXPECT_FLOAT_EQ(audio::listenerVolume(t.rt()), c.kept);
        const double from = now() + kPlaybackDt;  // the first frame glides to the new gain
        seconds(0.5);
        const audio::Clip mix = recording();
        expectLevel(mix, from, now(), kFull * c.kept, kFull * c.kept, "source");
        // expectLevel would accept an RMS of 0.002, about 65 steps of a 16-bit sample, so silence
        // is checked exactly. The bounds are indices into interleaved stereo, frame times two,
        // which is why the message divides by 2.
        if (c.kept == 0) {
            // Silent means silent: not one sample off zero.
            const size_t a = static_cast<size_t>(from * 44100) * 2, b = static_cast<size_t>(now() * 44100) * 2;
            for (size_t i = a; i < b; ++i) ASSERT_EQ(mix.samples[i], 0) << "sample " << i / 2;
        }
    }
    // A one-shot obeys it too.
    audio::setListenerVolume(t.rt(), 0);
    source().stop();
    audio::playOneShot(t.rt(), "tone", {0, 0, 0});
    // No frame is skipped here: the last case already left the volume at 0, so there is no glide
    // to wait for.
    const double from = now();
    seconds(0.5);
    EXPECT_EQ(rms(recording(), 0, from, now()), 0);
}

// The player's music and effects levels: a source marked music follows the
// first, every other sound the second, both under the listener volume.
TEST_F(Mix, MusicAndEffectsLevelsScaleTheirOwnSounds) {
    for (const bool music : {true, false}) {
        SCOPED_TRACE(music ? "music" : "effect");
        scene(music ? R"(, "loop": true, "music": true)" : R"(, "loop": true)");
        source().play();
        // The two levels differ so that swapping them would show: music should measure about 0.177
        // and an effect about 0.088.
        audio_->setVolumes(0.5f, 0.25f);
        const double from = now() + kPlaybackDt;
        seconds(0.5);
        const double level = kFull * (music ? 0.5 : 0.25);
        expectLevel(recording(), from, now(), level, level, "source");
        source().stop();
    }
    seconds(0.1);  // the stopped source fades out
    // Music stays at full and only effects are muted, so a one-shot wrongly counted as music would
    // be heard.
    audio_->setVolumes(1, 0);
    audio::playOneShot(t.rt(), "tone", {0, 0, 0});
    const double from = now();
    seconds(0.4);
    EXPECT_EQ(rms(recording(), 0, from, now()), 0) << "a one-shot is an effect";
    audio_->setVolumes(1, 1);
}

TEST_F(Mix, ListenerVolumeStaysAcrossSceneLoads) {
    scene("");
    audio::setListenerVolume(t.rt(), 0.4f);
    scene(R"(, "playOnStart": true)", {0, 0, 0}, "Other");
    EXPECT_FLOAT_EQ(audio::listenerVolume(t.rt()), 0.4f);
    // The volume was set before this scene loaded, so the level must be right from the start, with
    // no frame allowed for a glide.
    const double start = now();
    seconds(0.5);
    expectLevel(recording(), start + 0.01, start + 0.45, 0.4 * kFull, 0.4 * kFull, "in the next scene");
}

// What a source does with its settings, each from a fresh scene; the source
// sits at `at`, is played at 0.25 s, and the script runs after that.
struct SourceCase {
    const char* what;
    const char* fields;
    Vec3 at;
    // Runs right after play() and may step time itself; the runner subtracts what it used. Empty
    // when the case only listens.
    std::function<void(Mix&)> script;
    // Stretches between windows are not checked, which leaves room for fades and gain changes.
    struct Window {
        double from, to;  // seconds after the play
        double left, right;  // expected RMS
    };
    std::vector<Window> expect;
    // Checked only if the Speaker can still be found at the end, so it has no effect in the case
    // that destroys it.
    bool playingAtEnd;
};

TEST_F(Mix, SourceLoopStopVolumeAndPlacement) {
    const double g10 = kFull / 10;  // 3D at 10 units with full volume up to 1 unit
    // The silent or changed windows open as late as each action needs: a stop at 0.25 s is checked
    // from 0.26 s, a new volume or position one frame after the change, and deactivation or
    // destruction two frames after. In the distance cases, 40 units with a maximum of 10 still
    // gives 1/10 and not 1/40.
    const SourceCase cases[] = {
        {"plays once", "", {0, 0, 0}, nullptr, {{0.01, 0.49, kFull, kFull}, {0.51, 1.5, 0, 0}}, false},
        {"loops", R"(, "loop": true)", {0, 0, 0}, nullptr,
         {{0.01, 0.49, kFull, kFull}, {0.51, 0.99, kFull, kFull}, {1.01, 1.49, kFull, kFull}}, true},
        {"stop cuts it off", R"(, "loop": true)", {0, 0, 0}, [](Mix& m) { m.seconds(0.25); m.source().stop(); },
         {{0.01, 0.24, kFull, kFull}, {0.26, 1.5, 0, 0}}, false},
        {"play again restarts it", "", {0, 0, 0}, [](Mix& m) { m.seconds(1.0); m.source().play(); },
         {{0.51, 0.99, 0, 0}, {1.01, 1.49, kFull, kFull}, {1.51, 1.9, 0, 0}}, false},
        {"volume", R"(, "volume": 0.25)", {0, 0, 0}, nullptr, {{0.01, 0.49, 0.25 * kFull, 0.25 * kFull}}, false},
        {"volume changed while playing", R"(, "loop": true)", {0, 0, 0},
         [](Mix& m) { m.seconds(0.25); m.source().volume = 0.5f; },
         {{0.01, 0.24, kFull, kFull}, {0.25 + kPlaybackDt, 0.75, 0.5 * kFull, 0.5 * kFull}}, true},
        {"volume above 1 is 1", R"(, "volume": 4)", {0, 0, 0}, nullptr, {{0.01, 0.49, kFull, kFull}}, false},
        {"2D ignores distance and side", R"(, "spatial": false)", {100, 0, 0}, nullptr,
         {{0.01, 0.49, kFull, kFull}}, false},
        {"3D ahead: quieter by distance, centred", R"(, "spatial": true)", {0, 0, 10}, nullptr,
         {{0.01, 0.49, g10, g10}}, false},
        {"3D to the right", R"(, "spatial": true)", {10, 0, 0}, nullptr, {{0.01, 0.49, 0, g10}}, false},
        {"3D to the left", R"(, "spatial": true)", {-10, 0, 0}, nullptr, {{0.01, 0.49, g10, 0}}, false},
        {"3D within min distance is full", R"(, "spatial": true, "minDistance": 20)", {0, 0, 10}, nullptr,
         {{0.01, 0.49, kFull, kFull}}, false},
        {"3D beyond max distance gets no quieter", R"(, "spatial": true, "maxDistance": 10)", {0, 0, 40}, nullptr,
         {{0.01, 0.49, g10, g10}}, false},
        {"3D follows its object", R"(, "spatial": true, "loop": true)", {0, 0, 10},
         [](Mix& m) { m.seconds(0.25); m.t->find("Speaker")->setPosition({0, 0, 1}); },
         {{0.01, 0.24, g10, g10}, {0.25 + kPlaybackDt, 0.75, kFull, kFull}}, true},
        {"deactivating the object stops it", R"(, "loop": true)", {0, 0, 0},
         [](Mix& m) { m.seconds(0.25); m.t->find("Speaker")->setActive(false); },
         {{0.01, 0.24, kFull, kFull}, {0.25 + 2 * kPlaybackDt, 1.0, 0, 0}}, false},
        {"destroying it stops it", R"(, "loop": true)", {0, 0, 0},
         [](Mix& m) { m.seconds(0.25); m.t->destroy(m.t->find("Speaker")); },
         {{0.01, 0.24, kFull, kFull}, {0.25 + 2 * kPlaybackDt, 1.0, 0, 0}}, false},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene(c.fields, c.at);
        seconds(0.25);
        const double start = now();
        source().play();
        if (c.script) c.script(*this);
        double last = 0;
        for (const auto& w : c.expect) last = std::max(last, w.to);
        // Runs only the time the script has not used, plus 0.1 s. For "play again restarts it"
        // that is 1.9 + 0.1 - 1.0 = 1.0 s. The extra covers rounding to whole frames, at most half
        // a frame, and lets a 0.5 s tone whose last window ends at 0.49 s finish before
        // isPlaying() is checked.
        seconds(std::max(0.0, start + last + 0.1 - now()));
        const audio::Clip mix = recording();
        for (const auto& w : c.expect) expectLevel(mix, start + w.from, start + w.to, w.left, w.right, c.what);
        if (SceneObject* o = t->find("Speaker")) {
            EXPECT_EQ(o->getComponent<AudioSource>()->isPlaying(), c.playingAtEnd);
        }
    }
}

TEST_F(Mix, AtTimeScaleZeroWorldSoundsHoldAndInterfaceSoundsPlayOn) {
    scene(R"(, "spatial": false)");
    audio::playOneShot(t.rt(), "tone", {0, 0, 0});  // a world sound
    seconds(0.125);
    t->time().timeScale = 0;
    source().play();  // an interface sound
    const double paused = now();
    // The pause lasts as long as the tone, so the interface sound is over when the world sound
    // resumes and each window holds a single tone. Had the one-shot run on through the pause, it
    // would have ended 0.375 s into it and left the "resumed" window silent.
    seconds(0.5);
    t->time().timeScale = 1;
    const double resumed = now();
    seconds(0.5);
    const audio::Clip mix = recording();
    // While paused only the 2D source is heard (one tone, not two).
    expectLevel(mix, paused + 2 * kPlaybackDt, paused + 0.45, kFull, kFull, "paused");
    // On resuming, the one-shot plays its remaining 0.375 s.
    expectLevel(mix, resumed + 2 * kPlaybackDt, resumed + 0.35, kFull, kFull, "resumed");
    expectLevel(mix, resumed + 0.375 + 2 * kPlaybackDt, resumed + 0.5, 0, 0, "after");
}

TEST_F(Mix, EveryClipStartAndVolumeChangeIsLogged) {
    scene(R"(, "playOnStart": true)");
    t.frames(1, kPlaybackDt);
    source().play();                                      // a restart is a start
    audio::playOneShot(t.rt(), "tone", {0, 0, 0}, 0.5f);
    audio::setListenerVolume(t.rt(), 0.3f);
    t.frames(1, kPlaybackDt);
    audio::setListenerVolume(t.rt(), 0.3f);              // set again: still logged
    audio::setListenerVolume(t.rt(), 7);                 // logged as clamped
    source().setClip("absent");                          // a missing clip is still asked for
    source().play();
    source().setEnabled(false);
    source().play();                                     // a disabled source plays nothing

    EXPECT_EQ(soundEvents(), (std::vector<std::string>{"tone", "tone", "tone", "absent"}));
    std::vector<double> volumes;
    // A volume event without a value becomes -1, which no expected entry matches, so it fails the
    // comparison instead of being dropped.
    for (const auto& e : t->events().ofKind("volume")) volumes.push_back(e.value.value_or(-1));
    // The values are floats widened to double, so 0.3f has to be written as a float here; the
    // double 0.3 is a different number and would not compare equal.
    EXPECT_EQ(volumes, (std::vector<double>{0.3f, 0.3f, 1.0}));
    const auto sounds = t->events().ofKind("sound");
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0].frame, sounds[1].frame) << "playOnStart logs in the frame the source started";
    // Calls made between frames carry the number of the frame last run. The restart therefore
    // shares its frame with the automatic start, and "absent", asked for after the second step,
    // comes one later.
    EXPECT_EQ(sounds[3].frame, sounds[0].frame + 1);
}

TEST_F(Mix, AMissingClipLogsOneWarningHoweverOftenItIsPlayed) {
    std::vector<std::string> warnings;
    // The lambda refers to the local vector, so the old sink is put back before the assertions: a
    // failing ASSERT returns at once and would leave a sink pointing at a dead variable.
    auto old = log::setSink([&](log::Level level, const std::string& m) {
        if (level >= log::Level::Warning) warnings.push_back(m);
    });
    // This repeats the clip key that scene() already wrote, and the test needs the later one to
    // win. Had "tone" stayed, the source would still be playing at the last check.
    scene(R"(, "clip": "nowhere")");
    for (int i = 0; i < 3; ++i) {
        source().play();
        audio::playOneShot(t.rt(), "nowhere", {0, 0, 0});
        t.frames(1, kPlaybackDt);
    }
    log::setSink(std::move(old));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"nowhere\""), std::string::npos) << warnings[0];
    // Three passes with two requests each: the single warning does not stop later requests from
    // being logged.
    EXPECT_EQ(soundEvents().size(), 6u);
    EXPECT_FALSE(source().isPlaying());
}

TEST(MixerOutput, QuietSoundPassesAndLoudPeaksBendBelowMinusOneDecibel) {
    // About 0.891 of full scale. Starting from 0.7, the outputs for 0.8 to 1.5 must each rise and
    // still fit below this.
    const float ceiling = std::pow(10.0f, -1.0f / 20);
    for (float x : {0.0f, 0.25f, -0.5f, 0.7f, -0.7f}) EXPECT_FLOAT_EQ(audio::Mixer::softLimit(x), x);
    float last = 0.7f;
    for (float x : {0.8f, 0.9f, 1.0f, 1.2f, 1.5f}) {
        const float y = audio::Mixer::softLimit(x);
        EXPECT_GT(y, last) << x;      // still rising: louder stays louder
        EXPECT_LT(y, ceiling) << x;   // below -1 dBFS
        EXPECT_FLOAT_EQ(audio::Mixer::softLimit(-x), -y);
        last = y;
    }
    // Equality is allowed for these inputs, since a curve that only approaches the ceiling can
    // round to it in float.
    for (float x : {3.0f, 100.0f, 1e30f}) EXPECT_LE(std::fabs(audio::Mixer::softLimit(-x)), ceiling) << x;
    // NaN compares false with every threshold, so range checks alone would not catch it; it has to
    // come out as silence.
    EXPECT_EQ(audio::Mixer::softLimit(std::nanf("")), 0.0f);
}

TEST(AudioFacade, WithoutAnAudioSystemClipsAndVolumesAreStillLogged) {
    TestRuntime t;
    t.loadScene(R"({"objects": [{"name": "Speaker", "components": [{"class": "AudioSource", "clip": "tone"}]}]})");
    t->find("Speaker")->getComponent<AudioSource>()->play();
    audio::playOneShot(t.rt(), "bowpull", {0, 0, 0});
    audio::playOneShot(t.rt(), "", {0, 0, 0});  // no clip: nothing to log
    audio::setListenerVolume(t.rt(), 0.6f);
    EXPECT_FLOAT_EQ(audio::listenerVolume(t.rt()), 0.6f);
    std::vector<std::string> names;
    for (const auto& e : t->events().ofKind("sound")) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"tone", "bowpull"}));
    // Stops the test unless there is exactly one event, because the next line indexes the list and
    // dereferences the value.
    ASSERT_EQ(t->events().ofKind("volume").size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(*t->events().ofKind("volume")[0].value), 0.6f);
    audio::setListenerVolume(t.rt(), 1);
}

}  // namespace
}  // namespace fl::test
