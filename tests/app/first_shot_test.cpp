// A newcomer's first shot on level 1, through the pointer alone: the help
// closed with a tap, then a press at the centre of the screen, held and let
// go with no drag. While the bow is drawn the reticle shows and the draw
// ring fills; the flight's arc ends where the arrow then strikes, and the
// reticle stands on that end.
#include <cmath>
#include <fstream>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

glm::vec3 vec(const nlohmann::json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

const nlohmann::json* image(const nlohmann::json& dump, const std::string& name) {
    for (const auto& i : dump["images"])
        if (i["name"] == name) return &i;
    return nullptr;
}

const nlohmann::json* object(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

int litRingDots(const nlohmann::json& dump) {
    int lit = 0;
    for (const auto& i : dump["images"])
        if (i["name"] == "AimRingDot" && i["color"][3].get<float>() > 0.3f) ++lit;
    return lit;
}

TEST(FirstShot, APressAtTheCentreShowsTheReticleAndTheArcEndsWhereTheArrowStrikes) {
    fl::test::TempDir dir;
    const auto at = [&](int frame) {
        std::string name = std::to_string(frame);
        name += ".json";
        return (dir.path() / name).string();
    };
    std::ofstream script(dir.path() / "first.txt");
    script << "5 down 640 360\n6 up 640 360\n"  // the help card: tap to play
           << "60 down 640 360\n70 dump " << at(70) << "\n119 dump " << at(119) << "\n120 up 640 360\n";
    for (int f = 121; f <= 140; ++f) script << f << " dump " << at(f) << "\n";
    script.close();
    const auto run = fl::test::runGame("--headless --save :memory: --no-ads --scene InGame --set Level=1 "
                                       "--state MenuManager.classicMode=false --frames 141 --input " +
                                       (dir.path() / "first.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;

    const auto early = fl::test::readJsonFile(at(70)), drawn = fl::test::readJsonFile(at(119));
    const nlohmann::json* reticle = image(drawn, "AimReticle");
    ASSERT_NE(reticle, nullptr);
    EXPECT_GT((*reticle)["color"][3].get<float>(), 0.3f) << "the reticle shows while the bow is drawn";
    const auto r = (*reticle)["rect"];
    const float cx = r[0].get<float>() + r[2].get<float>() / 2, cy = r[1].get<float>() + r[3].get<float>() / 2;
    EXPECT_NEAR(cx, 640, 40);
    EXPECT_NEAR(cy, 360, 60);
    EXPECT_GT(litRingDots(drawn), litRingDots(early)) << "the ring fills as the bow comes to full draw";
    EXPECT_EQ(litRingDots(drawn), 12);

    const nlohmann::json* landing = object(drawn, "AimLanding");
    ASSERT_NE(landing, nullptr);
    const glm::vec3 predicted = vec((*landing)["position"]);
    // The guide is on for level 1: the reticle stands on the arc's end, so
    // that where it points is where the arrow goes.
    ASSERT_TRUE((*landing)["screen"].is_array());
    EXPECT_NEAR(cx, (*landing)["screen"][0].get<float>(), 1.5f);
    EXPECT_NEAR(cy, (*landing)["screen"][1].get<float>(), 1.5f);

    // Where the arrow struck: the copy stuck in what it hit, set back along
    // the flight so that its tip sits in the bone.
    glm::vec3 from{0}, stuck{0};
    bool flew = false, struck = false;
    for (int f = 121; f <= 140 && !struck; ++f) {
        const auto d = fl::test::readJsonFile(at(f));
        if (const auto* arrow = object(d, "arr(Clone)"); arrow && !flew) {
            from = vec((*arrow)["position"]);
            flew = true;
        }
        if (const auto* copy = object(d, "arrMe(Clone)")) {
            stuck = vec((*copy)["position"]);
            struck = true;
        }
    }
    ASSERT_TRUE(flew && struck);
    const glm::vec3 flight = glm::normalize(stuck - from);
    const glm::vec3 off = predicted - stuck;
    const float along = glm::dot(off, flight);
    const float aside = glm::length(off - flight * along);
    EXPECT_LT(aside, 0.03f) << "the arc's end lies on the arrow's line";
    EXPECT_GT(along, 0.0f);
    EXPECT_LT(along, 0.45f) << "within the arrow's length of where its tip went in";
}

// A short click looses nothing; the ring shows why, red for a moment.
TEST(FirstShot, LettingGoBeforeFullDrawFlashesTheRingAndLoosesNothing) {
    fl::test::TempDir dir;
    const auto after = dir.path() / "after.json", later = dir.path() / "later.json";
    std::ofstream(dir.path() / "click.txt") << "5 down 640 360\n6 up 640 360\n60 down 640 360\n80 up 640 360\n"
                                             << "82 dump " << after.string() << "\n140 dump " << later.string() << "\n";
    const auto run = fl::test::runGame("--headless --save :memory: --no-ads --scene InGame --set Level=1 "
                                       "--state MenuManager.classicMode=false --frames 141 --input " +
                                       (dir.path() / "click.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto d = fl::test::readJsonFile(after);
    int red = 0;
    for (const auto& i : d["images"])
        if (i["name"] == "AimRingDot" && i["color"][3].get<float>() > 0.3f && i["color"][0].get<float>() > 0.4f &&
            i["color"][1].get<float>() < 0.2f)
            ++red;
    EXPECT_EQ(red, 12);
    EXPECT_EQ(object(d, "arr(Clone)"), nullptr) << "nothing flew";
    EXPECT_EQ(litRingDots(fl::test::readJsonFile(later)), 0) << "for a moment only";
}

}  // namespace

// The sight tells the truth on a guided level: drag until the apple sits
// under the reticle, let go, and the apple bursts. The drag that puts it
// there is found from where the apple moves for two small drags (the view
// turns with the drag; the reticle keeps its place on the screen).
TEST(FirstShot, PuttingTheReticleOnTheAppleBurstsIt) {
    fl::test::TempDir dir;
    const auto path = [&](const std::string& name) { return (dir.path() / name).string(); };
    const std::string level = "--headless --save :memory: --no-ads --scene InGame --set Level=1 "
                              "--state MenuManager.classicMode=false --input ";
    const auto sample = [&](float dx, float dy, const std::string& name) {
        std::ofstream(path(name + ".txt")) << "5 down 640 360\n6 up 640 360\n60 down 640 360\n80 move " << 640 + dx << " "
                                           << 360 + dy << "\n110 dump " << path(name + ".json") << "\n";
        const auto run = fl::test::runGame(level + path(name + ".txt") + " --frames 111");
        EXPECT_EQ(run.status, 0) << run.output;
        const auto d = fl::test::readJsonFile(path(name + ".json"));
        const nlohmann::json* apple = object(d, "Tchar_HeadTop_apple");
        const nlohmann::json* reticle = image(d, "AimReticle");
        EXPECT_TRUE(apple && reticle);
        const auto r = (*reticle)["rect"];
        return std::pair{glm::vec2((*apple)["screen"][0].get<float>(), (*apple)["screen"][1].get<float>()),
                         glm::vec2(r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2)};
    };
    const auto [apple0, sight0] = sample(0, 40, "a");
    const auto [appleX, sightX] = sample(30, 40, "b");
    const auto [appleY, sightY] = sample(0, 70, "c");
    EXPECT_LT(glm::length(sightX - sight0) + glm::length(sightY - sight0), 3.0f) << "the reticle keeps its place";
    // The apple's screen motion per pixel of drag, each way; solve for the drag that brings it under the sight.
    const glm::vec2 perX = (appleX - apple0) / 30.0f, perY = (appleY - apple0) / 30.0f;
    const glm::vec2 need = sight0 - apple0;
    const float det = perX.x * perY.y - perX.y * perY.x;
    ASSERT_GT(std::abs(det), 1e-4f);
    const float dx = (need.x * perY.y - need.y * perY.x) / det, dy = 40 + (perX.x * need.y - perX.y * need.x) / det;
    std::ofstream(path("shot.txt")) << "5 down 640 360\n6 up 640 360\n60 down 640 360\n80 move " << 640 + dx << " "
                                    << 360 + dy << "\n110 dump " << path("aimed.json") << "\n120 up " << 640 + dx << " "
                                    << 360 + dy << "\n";
    const auto run = fl::test::runGame(level + path("shot.txt") + " --frames 200", path("end.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto aimed = fl::test::readJsonFile(path("aimed.json"));
    const auto* apple = object(aimed, "Tchar_HeadTop_apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_NEAR((*apple)["screen"][0].get<float>(), sight0.x, 3) << "the apple sits under the reticle";
    EXPECT_NEAR((*apple)["screen"][1].get<float>(), sight0.y, 3);
    EXPECT_EQ(run.dump["saved"]["AppleShooted"], 1) << "and the arrow bursts it";
}
