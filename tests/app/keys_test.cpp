// The desktop keys, pressed through the input file as a player presses them
// in the window: pause and resume, back a page, sound, screenshots.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

using Played = fl::test::GameRun;

class Keys : public ::testing::Test {
protected:
    fl::test::TempDir dir;

    Played play(const std::string& script, const std::string& args, const std::string& env = "") {
        const auto in = dir.path() / "in.txt";
        std::ofstream(in) << script;
        return fl::test::runGame("--save " + (dir.path() / "p.db").string() + " " + args + " --input " + in.string(),
                                 dir.path() / "d.json", env);
    }
    static double lastVolume(const nlohmann::json& dump) {
        double v = -1;
        for (const auto& e : dump["events"])
            if (e["kind"] == "volume") v = e["value"].get<double>();
        return v;
    }
    static std::string shownText(const nlohmann::json& dump, const std::string& name) {
        for (const auto& t : dump["texts"])
            if (t["name"] == name) return t["text"];
        return "";
    }
    static bool active(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o["active"].get<bool>();
        return false;
    }
};

const std::string kLevel2 = "--headless --scene InGame --set Level=2 --state MenuManager.classicMode=false";

TEST_F(Keys, PAndEscapePauseAndResumePlay) {
    for (const char* key : {"p", "escape"}) {
        SCOPED_TRACE(key);
        const std::string k = key;
        // The key comes at frame 30 and the run ends at 60, which leaves time for the popup to
        // appear. The limit counts frames, not game time, so a run paused at time scale 0 still
        // ends.
        const Played paused = play("30 key " + k + "\n", kLevel2 + " --frames 60");
        ASSERT_EQ(paused.status, 0) << paused.output;
        EXPECT_TRUE(active(paused.dump, "/PausePopUp"));
        EXPECT_EQ(paused.dump["timeScale"], 0);
        // The same key 10 frames later must undo the pause.
        const Played resumed = play("30 key " + k + "\n40 key " + k + "\n", kLevel2 + " --frames 60");
        EXPECT_FALSE(active(resumed.dump, "/PausePopUp"));
        EXPECT_EQ(resumed.dump["timeScale"], 1);
    }
}

// The title menu has nowhere to go back to: Esc asks whether to quit; a
// second Esc or NO keeps playing, YES ends the game there and then.
TEST_F(Keys, EscapeOnTheTitleMenuAsksWhetherToQuit) {
    const std::string title = "--headless --scene menunew --frames 400";
    const Played asked = play("150 key escape\n", title);
    ASSERT_EQ(asked.status, 0) << asked.output;
    EXPECT_TRUE(active(asked.dump, "/QuitPrompt"));
    EXPECT_EQ(shownText(asked.dump, "QuitQuestion"), "Quit Fletcher?");
    EXPECT_FALSE(active(play("150 key escape\n160 key escape\n", title).dump, "/QuitPrompt"));
    const auto centre = [&](const char* name) {
        for (const auto& i : asked.dump["images"])
            if (i["name"] == name) {
                const auto& r = i["rect"];
                return std::to_string(r[0].get<float>() + r[2].get<float>() / 2) + " " +
                       std::to_string(r[1].get<float>() + r[3].get<float>() / 2);
            }
        return std::string("0 0");
    };
    const Played no = play("150 key escape\n170 down " + centre("QuitNo") + "\n171 up " + centre("QuitNo") + "\n", title);
    EXPECT_FALSE(active(no.dump, "/QuitPrompt"));
    EXPECT_EQ(no.dump["frame"], 400) << "still playing";
    EXPECT_EQ(no.dump["scene"], "menunew") << "the press went to the prompt, not the menu";
    const Played yes = play("150 key escape\n170 down " + centre("QuitYes") + "\n171 up " + centre("QuitYes") + "\n", title);
    EXPECT_EQ(yes.status, 0);
    EXPECT_LT(yes.dump["frame"].get<int>(), 175) << "quit at once";
}

// The window losing the focus pauses play with the pop-up shown; a second
// loss leaves it open (it never resumes play), and a menu goes on as it was.
TEST_F(Keys, FocusLossOpensThePausePopUpAndNeverClosesIt) {
    const Played once = play("30 key focusout\n", kLevel2 + " --frames 60");
    ASSERT_EQ(once.status, 0) << once.output;
    EXPECT_TRUE(active(once.dump, "/PausePopUp"));
    EXPECT_EQ(once.dump["timeScale"], 0);
    const Played twice = play("30 key focusout\n40 key focusout\n", kLevel2 + " --frames 60");
    EXPECT_TRUE(active(twice.dump, "/PausePopUp"));
    EXPECT_EQ(twice.dump["timeScale"], 0);
    const Played menu = play("30 key focusout\n", "--headless --scene menunew --frames 60");
    EXPECT_EQ(menu.dump["scene"], "menunew");
    EXPECT_EQ(menu.dump["timeScale"], 1);
}

// The options open over the pause pop-up with play still paused; Esc
// closes them first, and the pop-up stays.
TEST_F(Keys, ThePausePopUpsOptionsOpenOverItAndEscClosesThemFirst) {
    const Played paused = play("30 key p\n", kLevel2 + " --frames 60");
    std::string at;
    for (const auto& i : paused.dump["images"])
        if (i["name"] == "ppoptions") {
            const auto& r = i["rect"];
            at = std::to_string(r[0].get<float>() + r[2].get<float>() / 2) + " " +
                 std::to_string(r[1].get<float>() + r[3].get<float>() / 2);
        }
    ASSERT_FALSE(at.empty());
    const std::string open = "30 key p\n40 down " + at + "\n41 up " + at + "\n";
    const Played options = play(open, kLevel2 + " --frames 60");
    EXPECT_TRUE(active(options.dump, "/OptionsPage"));
    EXPECT_TRUE(active(options.dump, "/PausePopUp"));
    EXPECT_EQ(options.dump["timeScale"], 0);
    const Played closed = play(open + "50 key escape\n", kLevel2 + " --frames 60");
    EXPECT_FALSE(active(closed.dump, "/OptionsPage"));
    EXPECT_TRUE(active(closed.dump, "/PausePopUp")) << "the pop-up stays";
    EXPECT_EQ(closed.dump["timeScale"], 0);
}

// The key comes at frame 60 of 200, leaving 140 frames for the change of scene to finish before
// the dump is taken.
TEST_F(Keys, EscapeOnAMenuGoesBackAPage) {
    // The settings scene's home button leads to the title menu.
    const Played settings = play("60 key escape\n", "--headless --scene settingsnew --frames 200");
    ASSERT_EQ(settings.status, 0) << settings.output;
    EXPECT_EQ(settings.dump["scene"], "menunew");
    // The level map's home marker stands in the world: Esc opens the title menu itself.
    const Played map = play("60 key escape\n", "--headless --scene selectlevel_oro --frames 200");
    EXPECT_EQ(map.dump["scene"], "menunew");
}

TEST_F(Keys, MSwitchesTheSoundAndKeepsTheChoice) {
    const Played off = play("30 key m\n", kLevel2 + " --frames 40");
    ASSERT_EQ(off.status, 0) << off.output;
    EXPECT_EQ(off.dump["saved"]["Sound"], "Off");
    EXPECT_EQ(lastVolume(off.dump), 0);
    EXPECT_EQ(shownText(off.dump, "Notice"), "Sound off") << "said on screen";
    const Played on = play("30 key m\n", kLevel2 + " --frames 40");
    EXPECT_EQ(on.dump["saved"]["Sound"], "On") << "the second press, in the next run, turns it back on";
    EXPECT_EQ(lastVolume(on.dump), 1);
    EXPECT_EQ(shownText(on.dump, "Notice"), "Sound on");
    const Played later = play("30 key m\n", kLevel2 + " --frames 150");
    EXPECT_EQ(shownText(later.dump, "Notice"), "") << "for a moment only";
}

// Every key the game answers goes into a recording, as it was pressed.
TEST_F(Keys, ARecordingKeepsEveryKeyTheGameAnswers) {
    const auto rec = dir.path() / "rec.txt";
    const std::string keys = "5 key p\n6 key p\n10 key enter\n20 key f11\n25 key focusout\n30 key m\n31 key f12\n";
    const Played r = play(keys, kLevel2 + " --frames 40 --record " + rec.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(rec);
    std::string line, recorded;
    while (std::getline(in, line))
        if (line.rfind('#', 0) != 0) recorded += line + "\n";
    EXPECT_EQ(recorded, keys);
}

TEST_F(Keys, UnknownKeysInTheInputFileAreRefused) {
    const Played r = play("3 key q\n", "--headless --frames 5");
    // The same status as for other input lines that do not parse.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("unknown key"), std::string::npos) << r.output;
}

// In a window: F12 writes a screenshot into the pictures folder and says
// where; a scripted run keeps going though the window never gets the focus.
// Several presses in one second each get a file of their own.
TEST_F(Keys, F12WritesAScreenshotIntoThePicturesFolderAndNeverOverwritesOne) {
    std::string error;
    ASSERT_TRUE(fl::test::PrivateDisplay::ensure(error)) << error;
    const auto pictures = dir.path() / "pictures";
    const Played r = play("20 key f12\n21 key f12\n22 key f12\n23 key f12\n",
                          "--scene InGame --set Level=1 --state MenuManager.classicMode=false --frames 40",
                          "XDG_PICTURES_DIR=" + pictures.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["frame"], 40);
    std::set<std::string> shots;
    for (const auto& e : std::filesystem::directory_iterator(pictures)) {
        EXPECT_EQ(e.path().extension(), ".png");
        EXPECT_NE(e.path().filename().string()[0], '.') << "no temporary left behind";
        EXPECT_GT(std::filesystem::file_size(e.path()), 1000u);
        shots.insert(e.path().string());
    }
    EXPECT_EQ(shots.size(), 4u);
    for (const std::string& shot : shots)
        EXPECT_NE(r.output.find("screenshot saved to " + shot + "\n"), std::string::npos) << r.output;
}

// SHARE on the result page: a picture of the page goes into the pictures
// folder, the line is handed to the host (and the clipboard), and the page
// says so.
TEST_F(Keys, ShareOnTheResultPageSavesItsPictureAndSaysSo) {
    std::string error;
    ASSERT_TRUE(fl::test::PrivateDisplay::ensure(error)) << error;
    const std::string page = "--fps 60 --scene LevelComplete --set Level=3 --set Win=Comp --frames 120";
    const Played look = play("", "--headless " + page);
    std::string at;
    for (const auto& i : look.dump["images"])
        if (i["name"] == "lcshare") {
            const auto& r = i["rect"];
            at = std::to_string(r[0].get<float>() + r[2].get<float>() / 2) + " " +
                 std::to_string(r[1].get<float>() + r[3].get<float>() / 2);
        }
    ASSERT_FALSE(at.empty());
    const auto pictures = dir.path() / "pictures";
    const Played shared = play("60 down " + at + "\n61 up " + at + "\n", page, "XDG_PICTURES_DIR=" + pictures.string());
    ASSERT_EQ(shared.status, 0) << shared.output;
    int pngs = 0;
    for (const auto& e : std::filesystem::directory_iterator(pictures)) pngs += e.path().extension() == ".png";
    EXPECT_EQ(pngs, 1);
    std::string line;
    for (const auto& e : shared.dump["events"])
        if (e["kind"] == "host" && e["name"] == "share") line = e["arg"];
    EXPECT_EQ(line.rfind("I won level 3 of Fletcher with 2000 points", 0), 0u) << line;
    EXPECT_EQ(shownText(shared.dump, "Notice").rfind("Picture saved: fletcher-", 0), 0u) << shownText(shared.dump, "Notice");
    // The notice stands clear of where the achievement toast that came with
    // the win rests (the toast has slid away by the end of the shared run).
    const auto rectOf = [&](const nlohmann::json& dump, const char* name) {
        for (const auto& i : dump["images"])
            if (i["name"] == name && i["active"].get<bool>()) return i["rect"];
        return nlohmann::json();
    };
    const auto notice = rectOf(shared.dump, "Notice"), toast = rectOf(look.dump, "achtoast");
    ASSERT_FALSE(notice.is_null());
    ASSERT_FALSE(toast.is_null());
    EXPECT_LE(notice[1].get<float>() + notice[3].get<float>(), toast[1].get<float>()) << notice << " under " << toast;
    EXPECT_LT(toast[1].get<float>() + toast[3].get<float>(), 720) << "the toast at rest, on screen";
}

}  // namespace
