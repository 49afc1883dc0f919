// The game in each catalogue's language at 800x600: the scenes' words and
// the game's own come out translated, and the longest translation of each
// message on a board fits that board (the failure page's three reasons, the
// options page, the quit prompt, the first level's help card).
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/state/Language.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
};

Box rectOf(const nlohmann::json& r) {
    return {r[0].get<float>(), r[1].get<float>(), r[0].get<float>() + r[2].get<float>(), r[1].get<float>() + r[3].get<float>()};
}

// The width of a line of bold text: capitals run wider than the rest.
float lineWidth(const std::string& line, float size) {
    float w = 0;
    for (unsigned char c : line) {
        if ((c & 0xC0) == 0x80) continue;  // the rest of a UTF-8 letter
        w += (std::isupper(c) ? 0.74f : 0.6f) * size;
    }
    return w;
}

float widestLine(const std::string& text, float size) {
    std::istringstream in(text);
    float widest = 0;
    for (std::string line; std::getline(in, line);) widest = std::max(widest, lineWidth(line, size));
    return widest;
}

std::string catalogueText(const std::string& code) {
    std::ifstream in(std::string(FLETCHER_CONTENT_DIR) + "/locale/" + code + ".po");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const nlohmann::json* named(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
        if (e["name"] == name) return &e;
    return nullptr;
}

nlohmann::json run(const std::string& code, const std::string& args, const std::string& script = "") {
    fl::test::TempDir dir;
    std::string input;
    if (!script.empty()) {
        std::ofstream(dir.path() / "in.txt") << script;
        input = " --input " + (dir.path() / "in.txt").string();
    }
    const auto r = fl::test::runGame("--headless --save :memory: --no-ads --screen 800x600 " + args + input,
                                     dir.path() / "d.json", "LANGUAGE=" + code);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.dump;
}

class Languages : public ::testing::TestWithParam<const char*> {};

TEST_P(Languages, WordsAreTranslatedAndFitTheirBoards) {
    const std::string code = GetParam();
    const auto words = game::i18n::parsePo(catalogueText(code));
    ASSERT_FALSE(words.empty());
    const auto tr = [&](const std::string& english) {
        const auto it = words.find(english);
        return it == words.end() ? english : it->second;
    };

    // The title menu's boards speak the language.
    const auto title = run(code, "--scene menunew --frames 60");
    std::vector<std::string> texts;
    for (const auto& t : title["texts"]) texts.push_back(t["text"]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), tr("PLAY")), texts.end()) << tr("PLAY");

    // Every reason a level can be lost fits the failure board, at the size the page writes it.
    const auto failed = run(code, "--scene InGame --set Level=2 --state MenuManager.classicMode=false --autoplay=miss --frames 900");
    const auto* board = named(failed["images"], "lfboard");
    const auto* reason = named(failed["texts"], "lfreason");
    ASSERT_TRUE(board && reason);
    EXPECT_EQ((*reason)["text"], tr("The apples are the target, not him!"));
    const Box b = rectOf((*board)["rect"]);
    for (const char* english : {"The apples are the target, not him!",
                                "Time's up!\nBurst the apples before the clock runs out.",
                                "Out of arrows!\nEvery arrow counts: aim for the apples."})
        EXPECT_LE(widestLine(tr(english), (*reason)["fontSize"].get<float>()), (b.x1 - b.x0) * 0.9f) << tr(english);

    // Pages over the screen: each text within its board.
    const struct {
        const char* what;
        std::string args, script, board;
        std::vector<std::string> texts;
        std::string first = "";  // the first text's English, where it depends on the device
    } pages[] = {
        {"options", "--scene settingsnew --frames 80", "30 down 450 280\n31 up 450 280\n", "OptionsBoard",
         {"OptionsTitle", "OptionLabel", "OptionValue"}},
        {"quit", "--scene menunew --frames 80", "40 key escape\n", "QuitBoard", {"QuitQuestion", "QuitYesWord", "QuitNoWord"}},
        {"help", "--scene InGame --set Level=1 --state MenuManager.classicMode=false --frames 30", "", "helppopup",
         {"HelpStep1", "HelpTitle", "HelpStep2", "HelpStep3", "HelpWarning", "HelpPlay"}, "Click and hold"},
        // Its steps as they read to the keyboard and to a pad.
        {"help by keys", "--scene InGame --set Level=1 --state MenuManager.classicMode=false --frames 30",
         "5 hold left\n6 release left\n", "helppopup", {"HelpStep1", "HelpStep2", "HelpPlay"}, "Hold Space"},
        {"help by pad", "--scene InGame --set Level=1 --state MenuManager.classicMode=false --frames 30",
         "5 pad stick 0.6 0\n8 pad stick 0 0\n", "helppopup", {"HelpStep1", "HelpStep2", "HelpPlay"}, "Hold A or RT"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.what);
        const auto d = run(code, page.args, page.script);
        const auto* img = named(d["images"], page.board);
        ASSERT_NE(img, nullptr) << page.board;
        const Box onBoard = rectOf((*img)["rect"]);
        int checked = 0;
        for (const auto& t : d["texts"]) {
            if (std::find(page.texts.begin(), page.texts.end(), t["name"]) == page.texts.end()) continue;
            const std::string s = t["text"];
            if (!page.first.empty() && t["name"] == page.texts.front()) {
                EXPECT_EQ(s, tr(page.first));
            }
            const float size = t["fontSize"], w = widestLine(s, size);
            const float x = t["position"][0].get<float>() * 800;
            const std::string anchor = t.value("anchor", "left");
            const float left = anchor == "center" ? x - w / 2 : anchor == "right" ? x - w : x;
            EXPECT_GE(left, onBoard.x0) << s;
            EXPECT_LE(left + w, onBoard.x1) << s;
            ++checked;
        }
        EXPECT_GE(checked, static_cast<int>(page.texts.size())) << "every text was there";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, Languages, ::testing::Values("de", "fr", "es", "pt_BR"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
