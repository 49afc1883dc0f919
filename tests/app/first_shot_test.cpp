// A newcomer's first shot on level 1, through the pointer alone: the help
// closed with a tap, then a press at the centre of the screen, held and let
// go with no drag. While the bow is drawn the reticle shows and the draw
// ring fills; the flight's arc ends where the arrow then strikes.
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
