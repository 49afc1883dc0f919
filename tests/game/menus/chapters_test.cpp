// The chapter screen: the locks the saved "archerylocks" opens, a tap that
// opens a chapter, the drag band and the 5-pixel rule, and the strip's bounds.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScreenImage.h"
#include "game/menus/Chapterselection.h"
#include "game/shooting/GameController.h"
#include "tests/game/PlayFixture.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"

namespace game::test {
namespace {

// One Play serves the whole test, so calling start() again reloads the chapter scene within the
// same run and keeps its menu state. The out-of-range test depends on that.
class Chapters : public ::testing::Test {
protected:
    void start(int archerylocks) {
        // Zero writes nothing and leaves the saved key as it was.
        if (archerylocks) p.rt().store().setInt("archerylocks", archerylocks);
        // An empty scene for an opened chapter to load.
        p.t().writeScene("upgrade", R"({"objects": []})");
        p.load("chapters", "", false);
        p.frames(2);
    }
    bool lockShown(int chapter) {
        fl::SceneObject* lock = p.find("lock" + std::to_string(chapter));
        return lock && lock->activeInHierarchy();
    }
    // The centre of a chapter's icon, in pixels.
    fl::Vec2 icon(int chapter) {
        const fl::Rect r = p.image("icon" + std::to_string(chapter)).screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    Play p;
};

TEST_F(Chapters, SavedLocksOpenTheFirstChaptersAndOutOfRangeValuesChangeNothing) {
    start(5);
    // With 5 saved, locks 2 to 5 are gone and locks 6 to 12 still show.
    for (int c = 2; c <= 12; ++c) EXPECT_EQ(lockShown(c), c > 5) << "chapter " << c;
    menuState(p.rt()).locks[3] = true;  // a value outside 1 to 12 keeps what the run has
    start(13);
    EXPECT_TRUE(menuState(p.rt()).locks[3]);
    start(12);
    for (int c = 2; c <= 12; ++c) EXPECT_FALSE(lockShown(c)) << "chapter " << c;
}

TEST_F(Chapters, ATapOnAnOpenChapterOpensItsBriefingAndALockedOneNothing) {
    start(4);
    const fl::Vec2 at = icon(5);  // locked
    p.down(at.x, at.y);
    p.frame();
    p.up(at.x, at.y);
    p.frames(3);
    EXPECT_EQ(p.rt().loadedSceneName(), "chapters");
    const fl::Vec2 four = icon(4);
    p.down(four.x, four.y);
    p.frame();
    p.up(four.x, four.y);
    p.frames(3);
    // Tapping chapter 4 leaves 5 here, one more than the number tapped.
    EXPECT_EQ(levelState(p.rt()).leveltoload, 5);
    EXPECT_EQ(p.rt().loadedSceneName(), "upgrade");
}

TEST_F(Chapters, ADragOfMoreThanFivePixelsInAFrameOpensNothing) {
    start(4);
    const fl::Vec2 at = icon(2);
    p.down(at.x, at.y);
    p.frame();
    // One pixel over the limit, in a single frame. Chapter 2 is open, so without the drag rule
    // this release would load "upgrade".
    p.move(at.x + 6, at.y);
    p.frame();
    p.up(at.x + 6, at.y);
    p.frames(3);
    EXPECT_EQ(p.rt().loadedSceneName(), "chapters");
}

TEST_F(Chapters, TheStripStaysWithinItsBoundsAndOpensWithTheFirstChapterInView) {
    start(12);
    EXPECT_GE(p.image("icon1").position.x, 0.2f) << "clear of the left curtain";
    const float h = static_cast<float>(p.rt().screenHeight());
    p.down(1000, 0.5f * h);
    // Forty frames of 100 pixels each, 4000 in all, push the strip well past its end, so the bound
    // decides where it stops.
    for (int i = 0; i < 40; ++i) p.move(1000 - 100.0f * (i + 1), 0.5f * h), p.frame();
    p.up(1000 - 4000, 0.5f * h);
    p.frames(60);
    // The left bound puts the last icon at 0.699; the right bound below puts the first at 0.21.
    EXPECT_NEAR(p.image("icon12").position.x, 2.29f - 1.591f, 1e-4);
    p.down(10, 0.5f * h);
    for (int i = 0; i < 40; ++i) p.move(10 + 100.0f * (i + 1), 0.5f * h), p.frame();
    p.up(10 + 4000, 0.5f * h);
    p.frames(60);
    EXPECT_NEAR(p.image("icon1").position.x, 0.1f + 0.11f, 1e-4);
}

}  // namespace
}  // namespace game::test
