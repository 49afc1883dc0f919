// The advert keeper's checks, show-if-loaded, the house advert card, and the
// addresses the desktop host agrees to open.
#include <gtest/gtest.h>

#include <memory>

#include "app/DesktopHost.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "game/ads/AdCacheTimer.h"
#include "game/ads/Adverts.h"
#include "game/ads/HouseAdCard.h"
#include "game/ads/HouseAdProvider.h"
#include "game/ads/PrivacyOpen.h"
#include "game/ads/RecordingAdProvider.h"
#include "tests/game/PlayFixture.h"
#include "tests/support/TestRuntime.h"

namespace game::test {

// Counts the touches that reach the game's every-frame hooks.
class TouchWatcher : public fl::Component {
public:
    // Counts press edges, not frames held, so one long touch adds 1.
    int downs = 0;
    static void bind(fl::ClassBinder<TouchWatcher>&) {}
    void update() override { downs += runtime().pointer().wentDown ? 1 : 0; }
};

namespace {

constexpr const char* kKeeperScene = R"({"objects": [
    {"name": "Keeper", "tag": "AdKeeper", "components": [{"class": "AdCacheTimer"}]}]})";

// The keeper's scene comes first in the build list and a plain one second, so the tests can see it
// open the next scene and survive the change. Time runs in steps of 0.1 s.
class Keeper : public ::testing::Test {
protected:
    void SetUp() override {
        auto p = std::make_unique<ads::RecordingAdProvider>();
        // Kept before the move, which empties p. The runtime owns the provider, so this pointer is
        // good only while t lives.
        provider = p.get();
        t->addSubsystem(std::move(p));
        t.writeScene("First", kKeeperScene);
        t.writeScene("Second", R"({"objects": [{"name": "Play"}]})");
        t->setBuildList({"First", "Second"});
    }
    // Adding 0.5 before the cut rounds to the nearest step: 1.8 s gives 18 frames.
    void seconds(double s) { t.frames(static_cast<int>(s * 10 + 0.5), 0.1); }
    // Counts over the whole log, so the result is a total since the runtime was made, not since
    // the last call.
    int adverts(const std::string& name) {
        int n = 0;
        for (const auto& e : t->events().events())
            if (e.kind == "advert" && e.name == name) ++n;
        return n;
    }
    fl::test::TestRuntime t;
    ads::RecordingAdProvider* provider = nullptr;
};

TEST_F(Keeper, InitialisesOpensTheNextSceneAndChecksAfter2sThenEvery150s) {
    t->loadSceneNow("First");
    seconds(0.1);
    EXPECT_EQ(provider->initialised, 1);
    EXPECT_EQ(t->loadedSceneName(), "Second");
    ASSERT_NE(t->find("Keeper"), nullptr) << "the keeper outlives the first scene";
    // Brings the clock to 1.9 s, just short of the first check; the next 0.2 s passes it.
    seconds(1.8);
    EXPECT_EQ(provider->requested, 0);
    seconds(0.2);
    EXPECT_EQ(provider->requested, 1) << "first check 2 s after the ready notice";
    provider->loaded = true;
    // The second check falls near 152 s, inside this stretch, and finds an advert loaded.
    seconds(150);
    EXPECT_EQ(provider->requested, 1) << "a loaded advert is not fetched again";
    provider->loaded = false;
    // Stops at about 301 s, just before the third check near 302 s; the 1.5 s below crosses it.
    seconds(149);
    EXPECT_EQ(provider->requested, 1);
    seconds(1.5);
    EXPECT_EQ(provider->requested, 2);
    EXPECT_EQ(adverts("init"), 1);
    EXPECT_EQ(adverts("request"), 2);
}

TEST_F(Keeper, NeverReadyNeverRequests) {
    provider->readyAtOnce = false;
    t->loadSceneNow("First");
    // Long enough for the checks at 2, 152 and 302 s, had they been started without the ready
    // notice.
    seconds(400);
    EXPECT_EQ(provider->requested, 0);
    EXPECT_EQ(adverts("request"), 0);
    provider->becomeReady();
    // The 2 s count from the notice, not from the scene's start.
    seconds(2.1);
    EXPECT_EQ(provider->requested, 1);
}

TEST_F(Keeper, ASecondKeeperRemovesItself) {
    t->loadSceneNow("First");
    seconds(0.1);
    // The first keeper has outlived its scene, so loading that scene again brings a second one in
    // beside it.
    t->loadSceneNow("First");
    seconds(0.1);
    EXPECT_EQ(t->findAllWithTag(ads::AdCacheTimer::kTag).size(), 1u);
}

TEST_F(Keeper, ShowIfLoadedShowsOnlyALoadedAdvert) {
    t.loadScene(R"({"objects": []})");
    ads::showIfLoaded(t.rt());
    EXPECT_EQ(provider->shown, 0);
    provider->loaded = true;
    // Of three calls, the first finds nothing loaded, the second shows the advert and uses it up,
    // and the third finds nothing again. Each call is logged, but only one show is.
    ads::showIfLoaded(t.rt());
    ads::showIfLoaded(t.rt());
    EXPECT_EQ(provider->shown, 1) << "an interstitial shows once";
    EXPECT_EQ(adverts("show-if-loaded"), 3);
    EXPECT_EQ(adverts("show"), 1);
}

// A house advert with a loaded card, shown (as the game's show-if-loaded
// calls do) and held for the next break.
class HouseAdvert : public ::testing::Test {
protected:
    void SetUp() override {
        // The argument switches showing on; HouseAdvertOff below passes false.
        auto p = std::make_unique<ads::HouseAdProvider>(true);
        house = p.get();
        t->addSubsystem(std::move(p));
        t->setInput(&pointer);
        // The scene that a press on the picture opens has to exist to be loaded.
        t.writeScene("chapters", R"({"objects": [{"name": "Chapters"}]})");
        t.loadScene(R"({"objects": [{"name": "Play", "components": [{"class": "TouchWatcher"}]}]})");
        watcher = t->findComponent<TouchWatcher>("Play");
        t->store().setInt("LevelsUnlocked", 4);  // three levels won
    }
    // Loading takes some frames after the request. Showing then only moves the advert from loaded
    // to held; the card itself appears at a later leave().
    void loadAndShow() {
        ads::request(t.rt());
        t.frames(60);
        ASSERT_TRUE(house->isLoaded());
        ads::showIfLoaded(t.rt());
        EXPECT_FALSE(house->isLoaded());
        EXPECT_TRUE(house->held());
    }
    // Leaves a result page; true when the player went on at once.
    bool leave() {
        // Reset first, because the callback may run at once or only when the card is closed. A
        // test can therefore read left again later, after a tap.
        left = false;
        ads::leaveResultPage(t.rt(), [this] { left = true; });
        t.frames(1);
        return left;
    }
    fl::SceneObject* card() { return t->find(ads::HouseAdCard::kObjectName); }
    void tap(const fl::Vec2& at) {
        // Press and release go into two successive frames, so the game sees both edges; the third
        // frame lets their effects settle.
        const uint64_t next = t->time().frameCount + 1;
        pointer.add(next, ScriptedPointer::Down, at);
        pointer.add(next + 1, ScriptedPointer::Up, at);
        t.frames(3);
    }
    fl::test::TestRuntime t;
    ads::HouseAdProvider* house = nullptr;
    ScriptedPointer pointer;
    TouchWatcher* watcher = nullptr;
    bool left = false;
};

TEST_F(HouseAdvert, ShowingHoldsTheCardForTheNextBreakAndItsCloseGoesOn) {
    loadAndShow();
    // Holding alone must not open the card, however long play goes on.
    t.frames(600);
    EXPECT_EQ(card(), nullptr) << "never over play";
    EXPECT_FALSE(leave()) << "the break shows it; the player goes on after it";
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->getComponent<fl::ScreenImage>()->screenRect().width, 1280);
    EXPECT_GE(card()->getComponent<fl::ScreenImage>()->position.z, fl::ScreenImage::kOverLabels);
    auto* close = t->findComponent<fl::ScreenImage>(ads::HouseAdCard::kCloseName);
    ASSERT_NE(close, nullptr);
    t->time().timeScale = 0;  // the close button does not wait for game time
    // With the frame run by leave(), this makes 51 frames, under the 60 of one second; the 15
    // below make 66.
    t.frames(50);
    EXPECT_FALSE(close->visible()) << "no way out before 1 s";
    t.frames(15);
    ASSERT_TRUE(close->visible());
    // Read before the tap, since closing removes the card.
    const fl::Rect r = close->screenRect();
    tap({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_EQ(card(), nullptr);
    EXPECT_TRUE(left) << "closed: the player goes where they were going";
    EXPECT_EQ(watcher->downs, 0) << "the card took the touch on its close button";
    // The same kind of tap now counts, which proves the watcher was working when it reported 0
    // above.
    tap({10, 10});
    EXPECT_EQ(watcher->downs, 1) << "without the card, touches reach the game again";
}

TEST_F(HouseAdvert, APressOnThePictureOpensTheChapters) {
    loadAndShow();
    ASSERT_FALSE(leave());
    // The middle of the screen, on the picture and away from the close button.
    tap({640, 360});
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(t->loadedSceneName(), "chapters");
    // Going to the chapters replaces where the player was heading, so the callback is not run.
    EXPECT_FALSE(left);
}

// No card before three wins, none with nothing shown, and at most one in
// five minutes; a break without a card lets the player go on at once.
TEST_F(HouseAdvert, BreaksShowItOnlyAfterThreeWinsAndFiveMinutesApart) {
    EXPECT_TRUE(leave()) << "nothing shown, nothing held";
    // The store holds the highest level unlocked, one more than the levels won: 3 means two wins.
    t->store().setInt("LevelsUnlocked", 3);
    loadAndShow();
    EXPECT_TRUE(leave()) << "two wins";
    EXPECT_EQ(card(), nullptr);
    t->store().setInt("LevelsUnlocked", 4);
    // The refused break did not use the card up, so it is shown now without a new request.
    EXPECT_FALSE(leave()) << "still held, three wins";
    // Removed directly instead of through its close button; the spacing counts from when the card
    // was shown.
    t->destroy(card());
    t.frames(1);
    loadAndShow();
    // About 17,860 frames after the last card, short of the 18,000 in five minutes. The 300 frames
    // below take it past them.
    t.frames(static_cast<int>(ads::HouseAdProvider::kSpacingSeconds * 60) - 200);
    EXPECT_TRUE(leave()) << "within five minutes of the last card";
    t.frames(300);
    EXPECT_FALSE(leave()) << "five minutes on";
}

TEST(HouseAdvertOff, WithShowingOffNothingCountsAsLoaded) {
    fl::test::TestRuntime t;
    t->addSubsystem(std::make_unique<ads::HouseAdProvider>(false));
    t.loadScene(R"({"objects": []})");
    ads::request(t.rt());
    // Twice the wait that is enough for loading in loadAndShow().
    t.frames(120);
    ads::showIfLoaded(t.rt());
    t.frames(1);
    EXPECT_EQ(t->find(ads::HouseAdCard::kObjectName), nullptr);
}

TEST(PrivacyPage, OpensTheSettingThroughTheHost) {
    fl::test::TestRuntime t;
    t->setSetting(ads::PrivacyOpen::kSetting, "https://example.org/privacy");
    t.loadScene(R"({"objects": [{"name": "Link", "components": [{"class": "PrivacyOpen"}]}]})");
    // The return value is the number of receivers, so 1 shows that the message reached the
    // component.
    EXPECT_EQ(t->sendMessage("Link", "OpenPP"), 1);
    const auto urls = t->events().ofKind("host");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].name, "url");
    EXPECT_EQ(urls[0].arg, "https://example.org/privacy");
}

TEST(DesktopHost, OpensOnlyWebAndFileAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched in any case, as "HTTP" shows, but it must be there: a bare path is
    // refused though a file address is accepted. A line break spoils an otherwise good address.
    for (const Case c : {Case{"https://example.org/p", true}, Case{"HTTP://example.org", true},
                         Case{"file:///usr/share/doc/fletcher/privacy.html", true}, Case{"javascript:alert(1)", false},
                         Case{"--help", false}, Case{"ftp://example.org", false}, Case{"", false},
                         Case{"https://example.org/\nrm -rf", false}, Case{"/etc/passwd", false}})
        EXPECT_EQ(fl::app::isOpenableAddress(c.url), c.opens) << c.url;
}

}  // namespace
}  // namespace game::test

using game::test::TouchWatcher;
// Registers the class under its name, which the scene text above uses to create it.
FLETCHER_COMPONENT(TouchWatcher)
