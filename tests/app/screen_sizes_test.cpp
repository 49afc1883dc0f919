// Every scene with screen images, at the window shapes and sizes players use
// (4:3 to 21:9, 800x600 to 3840x2160): each
// image that shows lies wholly inside the screen, each text inside the
// screen, and the texts of a card inside the card.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool inside(const Box& outer, float slack = 0.5f) const {
        return x0 >= outer.x0 - slack && y0 >= outer.y0 - slack && x1 <= outer.x1 + slack && y1 <= outer.y1 + slack;
    }
};

nlohmann::json run(const std::string& size, const std::string& args) {
    fl::test::TempDir dir;
    const auto r = fl::test::runGame("--headless --save :memory: --no-ads --screen " + size + " " + args,
                                     dir.path() / "d.json");
    EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
    return r.dump;
}

Box rectOf(const nlohmann::json& r) {
    const float x = r[0], y = r[1], w = r[2], h = r[3];
    return {x, y, x + w, y + h};
}

// The extent of a screen text: its position is the middle of the line and
// its left end, centre or right end; bold glyphs average about 0.62 em.
Box textBox(const nlohmann::json& t, float W, float H) {
    const std::string s = t["text"];
    const float size = t["fontSize"], width = 0.62f * size * static_cast<float>(s.size());
    const float cx = static_cast<float>(t["position"][0]) * W, cy = static_cast<float>(t["position"][1]) * H;
    const std::string anchor = t.value("anchor", "left");
    const float left = anchor == "center" ? cx - width / 2 : anchor == "right" ? cx - width : cx;
    return {left, cy - 0.6f * size, left + width, cy + 0.6f * size};
}

// A GUI label's text runs from its rectangle's top-left corner.
Box labelBox(const nlohmann::json& l) {
    const Box r = rectOf(l["rect"]);
    const std::string s = l["text"];
    const float size = l["fontSize"];
    return {r.x0, r.y1 - 1.2f * size, r.x0 + 0.62f * size * static_cast<float>(s.size()), r.y1};
}

const nlohmann::json* named(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
        if (e["name"] == name) return &e;
    return nullptr;
}

struct SceneRun {
    const char* name;
    const char* args;
    const char* card;  // the board image whose texts must lie on it, if any
    std::vector<std::string> cardTexts;
};

const SceneRun kScenes[] = {
    {"play", "--scene InGame --set Level=2 --state MenuManager.classicMode=false --frames 150", nullptr, {}},
    {"failed", "--scene InGame --set Level=2 --state MenuManager.classicMode=false --autoplay=miss --frames 900",
     nullptr, {}},
    {"classic", "--scene classicmode --state MenuManager.classicMode=true --frames 150", nullptr, {}},
    {"complete", "--scene LevelComplete --set Level=3 --frames 150", "lcboard", {}},
    {"title", "--scene menunew --frames 150", nullptr, {}},
    {"menu", "--scene menupage --frames 150", nullptr, {}},
    {"map", "--scene selectlevel_oro --frames 150", nullptr, {}},
    {"chapters", "--scene chapters --set archerylocks=4 --frames 150", nullptr, {}},
    {"briefing", "--scene upgrade --state GameController.leveltoload=5 --frames 60", "briefBoard",
     {"briefTitle", "briefGoal"}},
    {"rangeCleared", "--scene range --set Level=1 --autoplay --frames 1500", "RangeCompleteBoard",
     {"RangeCompleteTitle", "RangeCompleteScore"}},
};

class ScreenSizes : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenSizes, ImagesAndTextsStayOnTheScreenAndCardTextsOnTheirCards) {
    const std::string size = GetParam();
    for (const SceneRun& s : kScenes) {
        SCOPED_TRACE(std::string(s.name) + " at " + size);
        const nlohmann::json d = run(size, s.args);
        ASSERT_FALSE(d.is_null());
        const float W = d["screen"][0], H = d["screen"][1];
        const Box screen{0, 0, W, H};
        for (const auto& img : d["images"]) {
            if (!img["active"].get<bool>() || img["color"][3].get<float>() <= 0.001f) continue;
            const Box r = rectOf(img["rect"]);
            const bool showing = r.x1 > 0 && r.y1 > 0 && r.x0 < W && r.y0 < H && r.x1 > r.x0 && r.y1 > r.y0;
            if (showing) {
                EXPECT_TRUE(r.inside(screen)) << img["name"] << " " << img["rect"];
            }
        }
        for (const auto& t : d["texts"]) {
            // Screen texts only (world texts have no anchor), and those on
            // the screen: the rest wait outside it to slide in.
            if (!t["active"].get<bool>() || t["text"].get<std::string>().empty() || !t.contains("anchor")) continue;
            const Box b = textBox(t, W, H);
            const bool showing = b.x1 > 0 && b.y1 > 0 && b.x0 < W && b.y0 < H;
            if (showing) {
                EXPECT_TRUE(b.inside(screen)) << t["name"];
            }
        }
        if (!s.card) continue;
        const nlohmann::json* board = named(d["images"], s.card);
        ASSERT_NE(board, nullptr);
        const Box card = rectOf((*board)["rect"]);
        for (const std::string& name : s.cardTexts) {
            const nlohmann::json* t = named(d["texts"], name);
            ASSERT_NE(t, nullptr) << name;
            EXPECT_TRUE(textBox(*t, W, H).inside(card)) << name;
        }
        for (const auto& l : d["labels"]) EXPECT_TRUE(labelBox(l).inside(card)) << l["text"];
    }
}

// The 3D menus' pressable boards, as the main camera shows them: each wholly
// on the screen, and no two over one another (a press would be ambiguous).
struct MenuBoards {
    const char* scene;
    const char* args;
    std::vector<std::string> paths;  // each wholly on screen
    const char* prefix;              // and every object so named: the map's markers, on a strip that pans
};

class MenuSizes : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuSizes, EveryPressableBoardIsWhollyOnScreenAndNoTwoOverlap) {
    const MenuBoards menus[] = {
        {"title", "--scene menunew --frames 200", {"/start", "/classicmode", "/achive", "/lb", "/mg", "/settings", "/quit"}, ""},
    };
    for (const MenuBoards& m : menus) {
        SCOPED_TRACE(m.scene);
        const auto d = run(GetParam(), m.args);
        ASSERT_FALSE(d.is_null());
        const Box screen{0, 0, d["screen"][0].get<float>(), d["screen"][1].get<float>()};
        std::vector<std::pair<std::string, Box>> boards;
        std::vector<bool> mustShow;
        for (const auto& o : d["objects"]) {
            const std::string path = o["path"], name = o["name"];
            const bool listed = std::find(m.paths.begin(), m.paths.end(), path) != m.paths.end();
            const bool prefixed = *m.prefix && name.rfind(m.prefix, 0) == 0;
            if ((!listed && !prefixed) || !o["active"].get<bool>()) continue;
            ASSERT_TRUE(o["colliderScreen"].is_array()) << path << " is in front of the camera";
            const auto& r = o["colliderScreen"];
            boards.push_back({path, {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}});
            mustShow.push_back(listed);
        }
        ASSERT_GE(boards.size(), m.paths.size() + (*m.prefix ? 25 : 0));
        for (size_t i = 0; i < boards.size(); ++i) {
            const Box& a = boards[i].second;
            if (mustShow[i]) {
                EXPECT_TRUE(a.inside(screen)) << boards[i].first << " [" << a.x0 << ", " << a.y0 << ", " << a.x1 << ", "
                                          << a.y1 << "]";
            }
            for (size_t j = i + 1; j < boards.size(); ++j) {
                const Box& b = boards[j].second;
                const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
                EXPECT_FALSE(overlap) << boards[i].first << " and " << boards[j].first;
            }
        }
    }
}

// The level map's markers along a path the camera pans: dragged from one
// end to the other, every marker comes wholly into view, and none of those
// in view covers another.
TEST_P(MenuSizes, EveryMapMarkerComesWhollyIntoViewAndNoneCoversAnother) {
    fl::test::TempDir dir;
    const auto at = [&](int i) { return (dir.path() / ("pan" + std::to_string(i) + ".json")).string(); };
    const int W = std::stoi(GetParam()), H = std::stoi(std::string(GetParam()).substr(std::string(GetParam()).find('x') + 1));
    std::ofstream script(dir.path() / "pan.txt");
    // A short drag a time: the camera pans 0.02 units a pixel and glides on
    // (about four units a drag here), so each pan shows the next stretch.
    int frame = 30, pans = 0;
    script << frame << " dump " << at(pans++) << "\n";
    for (int drag = 0; drag < 14; ++drag) {
        // On the grass below the markers: a press on one would open its level.
        script << frame + 10 << " down " << W * 0.5 << " " << H / 10 << "\n";
        for (int k = 1; k <= 5; ++k) script << frame + 10 + k << " move " << W * (0.5 - 0.01 * k) << " " << H / 10 << "\n";
        script << frame + 16 << " up " << W * 0.45 << " " << H / 10 << "\n";
        frame += 120;
        script << frame << " dump " << at(pans++) << "\n";
    }
    script.close();
    const auto r = fl::test::runGame("--headless --save :memory: --no-ads --scene selectlevel_oro --set LevelsUnlocked=25 "
                                     "--screen " + std::string(GetParam()) + " --frames " + std::to_string(frame + 1) +
                                     " --input " + (dir.path() / "pan.txt").string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::set<std::string> seenWhole;
    for (int i = 0; i < pans; ++i) {
        const auto d = fl::test::readJsonFile(at(i));
        ASSERT_FALSE(d.is_null()) << i;
        ASSERT_EQ(d["scene"], "selectlevel_oro") << "the drags pressed no marker";
        const Box screen{0, 0, static_cast<float>(W), static_cast<float>(H)};
        std::vector<std::pair<std::string, Box>> inView;
        for (const auto& o : d["objects"]) {
            const std::string name = o["name"];
            if (name.rfind("Icon", 0) != 0 || !o["active"].get<bool>() || !o["colliderScreen"].is_array()) continue;
            const auto& c = o["colliderScreen"];
            const Box b{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
            if (!b.inside(screen)) continue;
            seenWhole.insert(name);
            for (const auto& [other, ob] : inView) {
                const bool overlap = b.x0 < ob.x1 && ob.x0 < b.x1 && b.y0 < ob.y1 && ob.y0 < b.y1;
                EXPECT_FALSE(overlap) << name << " and " << other << " at pan " << i;
            }
            inView.push_back({name, b});
        }
    }
    EXPECT_EQ(seenWhole.size(), 25u) << "every marker can be brought wholly into view";
}

// The pause pop-up's and the failure page's round buttons stay round and
// of one size on every screen shape.
TEST_P(MenuSizes, PopUpButtonsStayRoundAndScaleTogether) {
    fl::test::TempDir dir;
    std::ofstream(dir.path() / "pause.txt") << "30 key p\n";
    const std::string level = "--headless --save :memory: --no-ads --scene InGame --set Level=2 "
                              "--state MenuManager.classicMode=false --screen " + std::string(GetParam());
    const auto paused = fl::test::runGame(level + " --frames 60 --input " + (dir.path() / "pause.txt").string(),
                                          dir.path() / "p.json");
    const auto failed = fl::test::runGame(level + " --autoplay=miss --frames 900", dir.path() / "f.json");
    ASSERT_EQ(paused.status, 0);
    ASSERT_EQ(failed.status, 0);
    const struct {
        const nlohmann::json* dump;
        std::vector<std::string> names;
    } pages[] = {{&paused.dump, {"ppplay", "ppretry", "ppmore", "pphome"}}, {&failed.dump, {"lfretry", "lfhome", "lfmore"}}};
    for (const auto& page : pages) {
        float side = -1;
        for (const std::string& name : page.names) {
            const nlohmann::json* img = named((*page.dump)["images"], name);
            ASSERT_NE(img, nullptr) << name;
            const float w = (*img)["rect"][2], h = (*img)["rect"][3];
            EXPECT_NEAR(w, h, 0.5f) << name << " is round";
            if (name != "lfretry") {  // the failure page's retry is its big button
                if (side < 0) side = w;
                EXPECT_NEAR(w, side, 0.5f) << name << " is the size of its neighbours";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuSizes, ::testing::Values("800x600", "1280x720", "2560x1080", "3840x2160"),
                         [](const auto& info) {
                             std::string s = info.param;
                             for (char& c : s)
                                 if (c == 'x') c = '_';
                             return "Screen" + s;
                         });

std::string sizeName(const ::testing::TestParamInfo<const char*>& info) {
    std::string s = info.param;
    for (char& c : s)
        if (c == 'x') c = '_';
    return "Screen" + s;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenSizes,
                         ::testing::Values("800x600", "1024x768", "1280x720", "1920x1080", "2560x1080", "3840x2160"),
                         sizeName);

}  // namespace
