// The built-in player wins every numbered level within its arrow budget and
// keeps going in classic mode, through the pointer alone; told to miss, it
// hits the character and loses every level.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/apple/GameManager.h"
#include "game/screens/LevelFailed.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

using Played = fl::test::GameRun;

Played play(const std::string& args) {
    fl::test::TempDir dir;
    return fl::test::runGame("--headless --save :memory: " + args, dir.path() / "d.json");
}

int frameOfScene(const nlohmann::json& dump, const std::string& scene) {
    for (const auto& e : dump["events"])
        if (e["kind"] == "scene" && e["name"] == scene) return e["frame"].get<int>();
    return -1;
}

class AutoplayLevels : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayLevels, WinsWithinTheArrowBudget) {
    const int level = GetParam();
    const Played p = play("--scene InGame --set Level=" + std::to_string(level) +
                          " --state MenuManager.classicMode=false --autoplay --frames 6000");
    ASSERT_EQ(p.status, 0);
    ASSERT_FALSE(p.dump.is_null());
    EXPECT_EQ(p.dump["scene"], "LevelComplete") << "level " << level;
    // The last level marks the whole game won.
    EXPECT_EQ(p.dump["saved"]["Win"], level == 25 ? "Win" : "Comp");
    // The result stays on screen until the frame limit.
    EXPECT_EQ(p.dump["frame"].get<int>(), 6000);
    // The win is heard as the last apple bursts, once, before the page comes.
    std::vector<int> stings;
    for (const auto& e : p.dump["events"])
        if (e["kind"] == "sound" && e["name"] == "levelcomplete") stings.push_back(e["frame"].get<int>());
    ASSERT_EQ(stings.size(), 1u) << "level " << level;
    const int page = frameOfScene(p.dump, "LevelComplete");
    EXPECT_GT(stings[0], page - 200) << "level " << level;
    EXPECT_LT(stings[0], page - 100) << "level " << level;
}

TEST(Autoplay, WithoutAFrameLimitTheRunEndsThreeSecondsAfterTheResult) {
    const Played p = play("--scene InGame --set Level=1 --state MenuManager.classicMode=false --autoplay");
    ASSERT_EQ(p.status, 0);
    const int shown = frameOfScene(p.dump, "LevelComplete");
    ASSERT_GT(shown, 0);
    EXPECT_NEAR(p.dump["frame"].get<int>(), shown + 180, 2);
}

std::string levelName(const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); }

INSTANTIATE_TEST_SUITE_P(AllLevels, AutoplayLevels, ::testing::Range(1, 26), levelName);

class AutoplayMisses : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayMisses, HittingTheCharacterLosesTheLevelWithARagdoll) {
    const int level = GetParam();
    const Played p = play("--scene InGame --set Level=" + std::to_string(level) +
                          " --state MenuManager.classicMode=false --autoplay=miss --frames 3000");
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.dump["scene"], "InGame");
    EXPECT_TRUE(p.dump["state"]["GameManager.levelFailed"].get<bool>()) << "level " << level;
    EXPECT_FALSE(p.dump["saved"].contains("Win")) << "level " << level;
    bool ragdoll = false, overlay = false;
    for (const auto& o : p.dump["objects"]) {
        const std::string name = o["name"];
        ragdoll = ragdoll || name.rfind("TCharRag", 0) == 0;
        overlay = overlay || (o["path"] == "/LevelFailed" && o["active"].get<bool>());
    }
    EXPECT_TRUE(ragdoll) << "level " << level;
    EXPECT_TRUE(overlay) << "level " << level;
    std::string reason;
    for (const auto& t : p.dump["texts"])
        if (t["name"] == "lfreason") reason = t["text"];
    EXPECT_EQ(reason, game::LevelFailed::reasonFor(game::Loss::CharacterHit)) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, AutoplayMisses, ::testing::Range(1, 26), levelName);

// Narrow, small and wide screens: the drag mapping is in pixels, so the player
// must fit its strokes to the screen and turn toward apples beyond its edge.
class AutoplayScreens : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayScreens, WinsTheWidestLevelOnAnyScreen) {
    const Played p = play(std::string("--screen ") + GetParam() +
                          " --scene InGame --set Level=4 --state MenuManager.classicMode=false --autoplay --frames 6000");
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.dump["scene"], "LevelComplete") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Sizes, AutoplayScreens, ::testing::Values("720x1280", "800x480", "2400x1080"),
                         [](const auto& i) { return std::string("Screen") + i.param; });

// Held apples follow his hands through every pose cycle without touching
// his bone triggers: any touch would burst them unshot.
class LevelLayout : public ::testing::TestWithParam<int> {};

TEST_P(LevelLayout, NoAppleBurstsUnlessShot) {
    const int level = GetParam();
    const Played p = play("--scene InGame --set Level=" + std::to_string(level) +
                          " --state MenuManager.classicMode=false --frames 1200");
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.dump["saved"]["AppleShooted"], 0) << "level " << level;
    int apples = 0;
    const std::string root = "/Level" + std::to_string(level) + "/";
    for (const auto& o : p.dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind(root, 0) == 0 && path.size() > 6 && (path.ends_with("_apple") || o["name"].get<std::string>().rfind("PostApple", 0) == 0) &&
            !path.ends_with("_post") && path.find("_post/") == std::string::npos)
            ++apples;
    }
    // Each level carries exactly the apples its director asks for (the
    // director's own table: this test is of the scenes, not of the table).
    EXPECT_EQ(apples, game::GameManager::applesToShoot(level)) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelLayout, ::testing::Range(1, 26), levelName);

// A player's walk through the pointer alone: the built-in player wins level
// 3, the page shows the scores, a press on next opens level 4.
TEST(Autoplay, WinThenReadTheScoresAndPressNextIntoTheFollowingLevel) {
    fl::test::TempDir dir;
    const auto page = dir.path() / "page.json";
    // The next button's centre once it has slid in: x 0.65 and y 0.06 of the
    // screen, 150 pixels square on the 1366 by 768 page.
    const float x = 0.65f * 1280 + 150.0f / 1366 * 1280 / 2, y = 0.06f * 720 + 150.0f / 768 * 720 / 2;
    std::ofstream(dir.path() / "walk.txt") << "2000 dump " << page.string() << "\n2400 down " << x << " " << y
                                           << "\n2401 up " << x << " " << y << "\n";
    const Played p = play("--scene InGame --set Level=3 --state MenuManager.classicMode=false --autoplay --input " +
                          (dir.path() / "walk.txt").string() + " --frames 2500");
    ASSERT_EQ(p.status, 0);
    std::ifstream in(page);
    ASSERT_TRUE(in) << "no dump at frame 2000";
    const auto shown = nlohmann::json::parse(in);
    EXPECT_EQ(shown["scene"], "LevelComplete");
    std::vector<std::string> labels;
    for (const auto& l : shown["labels"]) labels.push_back(l["text"]);
    EXPECT_EQ(labels, (std::vector<std::string>{"SCORE", "TOTAL SCORE", ": 2000", ": 2000"}));
    EXPECT_EQ(p.dump["scene"], "InGame");
    EXPECT_EQ(p.dump["saved"]["Level"], 4);
    EXPECT_EQ(p.dump["state"]["GameController.currentLevel"], 4);
}

// Entered in classic mode (the run state's own start value), the numbered
// scene plays classic mode on its first root, with classic mode's screen.
TEST(Autoplay, TheNumberedSceneInClassicModePlaysClassicMode) {
    const Played p = play("--scene InGame --set Level=1 --autoplay --frames 2400");
    ASSERT_EQ(p.status, 0);
    EXPECT_GE(p.dump["saved"]["AppleShooted"].get<int>(), 3);
    EXPECT_GT(p.dump["state"]["GameController.bowStrength"].get<int>(), 4000) << "the distance grew";
    int activeRoots = 0;
    for (const auto& o : p.dump["objects"])
        if (o["path"].get<std::string>().rfind("/Level", 0) == 0 && o["path"].get<std::string>().find('/', 1) ==
                                                                          std::string::npos)
            activeRoots += o["active"].get<bool>() ? 1 : 0;
    EXPECT_EQ(activeRoots, 1) << "one arrangement only";
}

// The tap that closes the first-level help, made where the pause button
// lies under the card, does not open the pause pop-up too.
TEST(FirstLevelHelp, ClosingTapOverThePauseButtonDoesNotPause) {
    fl::test::TempDir dir;
    std::ofstream(dir.path() / "tap.txt") << "30 down 1235 680\n31 up 1235 680\n";
    const Played p = play("--scene InGame --set Level=1 --state MenuManager.classicMode=false --input " +
                          (dir.path() / "tap.txt").string() + " --frames 60");
    ASSERT_EQ(p.status, 0);
    EXPECT_TRUE(p.dump["state"]["GameController.helprun"].get<bool>()) << "the help closed";
    EXPECT_FALSE(p.dump["state"]["GameController.gamePaused"].get<bool>());
    EXPECT_EQ(p.dump["timeScale"], 1) << "and no pause pop-up froze time";
}

// The dump shows what stopped and what is drawn: the clock running out
// stops the beep and the music, and each object carries its world rotation
// and whether a renderer of its own draws it.
TEST(Dump, ShowsSoundsStoppingRotationsAndWhatIsDrawn) {
    const Played p = play("--scene InGame --set Level=4 --state MenuManager.classicMode=false --frames 3100");
    ASSERT_EQ(p.status, 0);
    std::vector<std::string> stopped;
    for (const auto& e : p.dump["events"])
        if (e["kind"] == "sound-stop") stopped.push_back(e["name"]);
    EXPECT_EQ(stopped, (std::vector<std::string>{"beep", "bgloop"}));
    std::map<std::string, bool> drawn;
    for (const auto& o : p.dump["objects"]) {
        ASSERT_EQ(o["rotation"].size(), 3u);
        drawn[o["path"]] = o["visible"].get<bool>();
    }
    EXPECT_TRUE(drawn.at("/Theme1/Ground"));
    EXPECT_FALSE(drawn.at("/Theme2/Ground")) << "the forest is off below level 11";
    EXPECT_FALSE(drawn.at("/Theme1")) << "no renderer of its own";
}

TEST(Autoplay, ClassicModeReachesFiveDistances) {
    const Played p = play("--scene classicmode --set Level=1 --state MenuManager.classicMode=true --autoplay --frames 2400");
    ASSERT_EQ(p.status, 0);
    EXPECT_FALSE(p.dump["state"]["GameManager.levelFailed"].get<bool>());
    EXPECT_GE(p.dump["saved"]["AppleShooted"].get<int>(), 5);
    // Each distance moves the player back 10 units and strengthens the bow by 200.
    const int steps = (p.dump["state"]["GameController.bowStrength"].get<int>() - 4000) / 200;
    EXPECT_GE(steps, 5);
    for (const auto& o : p.dump["objects"])
        if (o["path"] == "/Player") {
            EXPECT_FLOAT_EQ(o["position"][0].get<float>(), -10.0f * static_cast<float>(steps));
        }
}

// Once he is hit, the apples he and the posts held fall loose and come to
// rest on the grass: none bursts against the ground, and the ground stays.
TEST(Autoplay, ReleasedApplesRestOnTheGround) {
    const Played p = play("--scene InGame --set Level=4 --state MenuManager.classicMode=false --autoplay=miss --frames 900");
    ASSERT_EQ(p.status, 0);
    ASSERT_TRUE(p.dump["state"]["GameManager.levelFailed"].get<bool>());
    EXPECT_EQ(p.dump["saved"]["AppleShooted"], 0);
    int loose = 0;
    bool ground = false;
    for (const auto& o : p.dump["objects"]) {
        const std::string path = o["path"];
        ground = ground || path == "/Theme1/Ground";
        if (path.rfind("/appleHold/", 0) == 0 && path.find('/', 11) == std::string::npos) {
            ++loose;
            EXPECT_NEAR(o["position"][1].get<float>(), 0.07f, 0.05f) << path;
        }
    }
    EXPECT_TRUE(ground);
    EXPECT_GE(loose, 3) << "the post apples at least";
}

TEST(Autoplay, MissModeHitsTheCharacterAndLoses) {
    const Played p = play("--scene InGame --set Level=2 --state MenuManager.classicMode=false --autoplay=miss --frames 3000");
    ASSERT_EQ(p.status, 0);
    EXPECT_TRUE(p.dump["state"]["GameManager.levelFailed"].get<bool>());
    EXPECT_EQ(p.dump["scene"], "InGame");
    bool hitSound = false;
    for (const auto& e : p.dump["events"]) hitSound = hitSound || (e["kind"] == "sound" && e["name"] == "HitPerson");
    EXPECT_TRUE(hitSound);
}

}  // namespace

namespace {

// A play recorded with --record replays through --input to the very same
// end: every object where it was, the same saved progress and events.
TEST(Record, ThePlayersRunReplaysToTheSameDump) {
    fl::test::TempDir dir;
    const std::string rec = (dir.path() / "play.txt").string();
    const std::string level = "--scene InGame --set Level=6 --state MenuManager.classicMode=false --frames 1500";
    const Played recorded = play(level + " --autoplay --record " + rec);
    ASSERT_EQ(recorded.status, 0);
    ASSERT_EQ(recorded.dump["scene"], "LevelComplete") << "the recorded play wins";
    const Played replayed = play(level + " --input " + rec);
    ASSERT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.dump, recorded.dump);
    std::ifstream in(rec);
    std::string first, line;
    std::getline(in, first);
    std::getline(in, line);
    EXPECT_EQ(first.rfind("# recorded by fletcher", 0), 0u) << first;
    EXPECT_NE(line.find(" down "), std::string::npos) << line;
}

}  // namespace

namespace {

// The samples of a 16-bit PCM WAV file (interleaved), empty when it has no data.
std::vector<int16_t> wavSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out;
    const size_t data = bytes.find("data");
    if (data == std::string::npos) return out;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return out;
}

// The peak of a WAV file, as a fraction of full scale.
double wavPeak(const std::string& path) {
    const auto samples = wavSamples(path);
    if (samples.empty()) return -1;
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
}

// A lost level is the loudest moment of play (the fail stings over the
// music): its recorded mix still peaks under -1 dBFS.
TEST(PlayedMix, ALostLevelPeaksBelowMinusOneDecibel) {
    fl::test::TempDir dir;
    const std::string wav = (dir.path() / "mix.wav").string();
    const Played p = play("--scene InGame --set Level=2 --state MenuManager.classicMode=false --autoplay=miss "
                          "--frames 900 --audio-wav " + wav);
    ASSERT_EQ(p.status, 0);
    ASSERT_TRUE(p.dump["state"]["GameManager.levelFailed"].get<bool>());
    const double peak = wavPeak(wav);
    EXPECT_GT(peak, 0.2) << "something was heard";
    EXPECT_LT(peak, std::pow(10.0, -1.0 / 20)) << "peak " << 20 * std::log10(peak) << " dBFS";
}

}  // namespace

namespace {

// An apple bursting is heard: the burst effect carries its own crunch.
TEST(PlayedMix, AnAppleBurstIsHeard) {
    const Played p = play("--scene InGame --set Level=2 --state MenuManager.classicMode=false --autoplay --frames 600");
    ASSERT_EQ(p.status, 0);
    int bursts = 0, music = 0;
    for (const auto& e : p.dump["events"]) {
        bursts += e["kind"] == "sound" && e["name"] == "appleburst";
        music += e["kind"] == "sound" && e["name"] == "bgloop";
    }
    EXPECT_GE(bursts, 1);
    EXPECT_EQ(music, 1) << "the music plays on from the start";
}

}  // namespace

namespace {

// The RMS level (dBFS) of one second of a 44.1 kHz stereo WAV file.
double secondLevel(const std::string& path, int second) {
    const auto samples = wavSamples(path);
    const size_t begin = static_cast<size_t>(second) * 44100 * 2;
    const size_t end = std::min(samples.size(), begin + 44100 * 2);
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return end > begin ? 20 * std::log10(std::sqrt(sum / static_cast<double>(end - begin)) / 32768) : -200;
}

// The fail stings sit a few decibels over play, not shouting over it: the
// second of the hit and the stings against the second of the shot before.
TEST(PlayedMix, TheFailSoundsStayCloseToTheRestOfPlay) {
    fl::test::TempDir dir;
    const std::string wav = (dir.path() / "mix.wav").string();
    const Played p = play("--scene InGame --set Level=2 --state MenuManager.classicMode=false --autoplay=miss "
                          "--frames 300 --audio-wav " + wav);
    ASSERT_EQ(p.status, 0);
    int hitFrame = -1;
    for (const auto& e : p.dump["events"])
        if (e["kind"] == "sound" && e["name"] == "HitPerson") hitFrame = e["frame"].get<int>();
    ASSERT_GT(hitFrame, 60) << "hit after the first second";
    const int hitSecond = hitFrame / 60;
    const double play = secondLevel(wav, hitSecond - 1), fail = secondLevel(wav, hitSecond);
    EXPECT_LT(fail - play, 8) << "play " << play << " dBFS, the hit and stings " << fail << " dBFS";
    EXPECT_GT(fail, play) << "still heard over play";
}

// The countdown's last ten seconds tick inside the mix: no more than 3 dB
// over the play before them (level 2's clock: 80 s, ticking from 70 s).
TEST(PlayedMix, TheCountdownTicksSitInsideTheMix) {
    fl::test::TempDir dir;
    const std::string wav = (dir.path() / "mix.wav").string();
    const Played p = play("--scene InGame --set Level=2 --state MenuManager.classicMode=false --frames 4790 "
                          "--audio-wav " + wav);
    ASSERT_EQ(p.status, 0);
    const auto meanLevel = [&](int from, int to) {
        double power = 0;
        for (int second = from; second < to; ++second) power += std::pow(10.0, secondLevel(wav, second) / 10);
        return 10 * std::log10(power / (to - from));
    };
    const double play = meanLevel(60, 69), ticking = meanLevel(70, 79);
    EXPECT_LT(ticking - play, 3) << "play " << play << " dBFS, the last ten seconds " << ticking << " dBFS";
    EXPECT_GT(ticking - play, 0.5) << "still heard";
}

}  // namespace

namespace {

// The range: the built-in player meets each level's objective (holding out
// on 4, 8 and 12), the range-complete card shows with its score, and the
// chapter holding the next level opens in the saved "archerylocks".
struct RangeCase {
    int level;
    int chaptersOpen;
};

class AutoplayRange : public ::testing::TestWithParam<RangeCase> {};

// A hit breaks the target's face off its stand: the rings come down at its
// foot, not over the range.
TEST(RangeTargets, AHitKnocksTheRingsDownAtTheStandsFoot) {
    const Played p = play("--scene range --set Level=1 --autoplay --frames 200");
    ASSERT_EQ(p.status, 0);
    const auto stand = [&](const std::string& path) {
        for (const auto& o : p.dump["objects"])
            if (o["path"] == path) return o["position"];
        return nlohmann::json();
    };
    const auto target = stand("/Level1/TargetA");
    ASSERT_FALSE(target.is_null());
    for (int k = 1; k <= 5; ++k) {
        const auto ring = stand("/Level1/TargetA/split" + std::to_string(k));
        ASSERT_FALSE(ring.is_null()) << k;
        EXPECT_LT(ring[1].get<float>(), 0.3f) << "ring " << k << " lies on the ground";
        const float dx = ring[0].get<float>() - target[0].get<float>(), dz = ring[2].get<float>() - target[2].get<float>();
        EXPECT_LT(std::sqrt(dx * dx + dz * dz), 4.0f) << "ring " << k << " stays by its stand";
    }
}

TEST_P(AutoplayRange, MeetsTheObjectiveAndOpensTheNextChapter) {
    const RangeCase c = GetParam();
    const Played p = play("--scene range --set Level=" + std::to_string(c.level) + " --autoplay --frames 7500");
    ASSERT_EQ(p.status, 0);
    ASSERT_FALSE(p.dump.is_null());
    EXPECT_TRUE(p.dump["state"]["GameController.LEVELCOMPLETE"].get<bool>());
    EXPECT_EQ(p.dump["saved"]["archerylocks"], c.chaptersOpen);
    bool cardShown = false;
    for (const auto& img : p.dump["images"]) cardShown |= img["name"] == "RangeCompleteBoard" && img["active"] == true;
    EXPECT_TRUE(cardShown);
    bool failed = false;
    for (const auto& e : p.dump["events"]) failed |= e["kind"] == "sound" && e["name"] == "LEVELFAIL";
    EXPECT_FALSE(failed) << "a won range level plays no fail sound";
}

std::string rangeName(const ::testing::TestParamInfo<RangeCase>& info) {
    return "Range" + std::to_string(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(RangeLevels, AutoplayRange,
                         ::testing::Values(RangeCase{1, 2}, RangeCase{2, 3}, RangeCase{3, 4}, RangeCase{4, 4},
                                           RangeCase{5, 5}, RangeCase{6, 6}, RangeCase{7, 7}, RangeCase{8, 7},
                                           RangeCase{9, 8}, RangeCase{10, 9}, RangeCase{11, 10}, RangeCase{12, 10}, RangeCase{13, 11},
                                           RangeCase{14, 12}, RangeCase{15, 12}),
                         rangeName);

}  // namespace

namespace {

// A range level's mix: targets thud, jars crash, and still nothing clips.
TEST(PlayedMix, ARangeLevelIsHeardAndPeaksBelowMinusOneDecibel) {
    fl::test::TempDir dir;
    const std::string wav = (dir.path() / "mix.wav").string();
    const Played p = play("--scene range --set Level=5 --autoplay --frames 2700 --audio-wav " + wav);
    ASSERT_EQ(p.status, 0);
    int thuds = 0, crashes = 0;
    for (const auto& e : p.dump["events"]) {
        thuds += e["kind"] == "sound" && e["name"] == "targethit";
        crashes += e["kind"] == "sound" && e["name"] == "potburst";
    }
    EXPECT_GE(thuds, 2);
    EXPECT_GE(crashes, 3);
    const double peak = wavPeak(wav);
    EXPECT_GT(peak, 0.2) << "something was heard";
    EXPECT_LT(peak, std::pow(10.0, -1.0 / 20)) << "peak " << 20 * std::log10(peak) << " dBFS";
}

}  // namespace
