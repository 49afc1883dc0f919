// The shooting controller in a real play scene: drawing, aiming, loosing,
// nocking, the budget and the fail check, pause and help, the countdown.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/AnimStateMachine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/audio/beepcontrol.h"
#include "game/audio/soundcontroller.h"
#include "game/menus/MenuManager.h"
#include "game/shooting/BowSwitcher.h"
#include "game/shooting/GameController.h"
#include "tests/game/PlayFixture.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace game {
namespace {

using GC = GameController;
using test::Play;

// The size in pixels that the expected screen rectangles are worked out from. Touches at (640,
// 360) are its centre.
constexpr float kW = 1280, kH = 720;

// A numbered level of "InGame" (not classic mode), started and one frame in.
void startLevel(Play& p, int level, const std::string& extra = "", bool pauseOnLevelOne = true) {
    // The mode and the stored level must be set before the load, because the scene's start-up
    // picks its arrow budget and time from them. Setting them afterwards would leave the scene
    // running on the earlier values.
    menuState(p.rt()).classicMode = false;
    p.rt().store().setInt("Level", level);
    p.load("InGame", extra, pauseOnLevelOne);
    // Callers count from this frame on. The countdown test, for example, runs 59 more frames to
    // reach one full second of play.
    p.frame();
}

// The tolerance applies to each axis by itself, not to the distance between the points, so a
// failure names the axis that is off.
void expectNear(const fl::Vec3& a, const fl::Vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Runs frames up to the last one that ends before game time t; the next frame reaches t.
void runUpTo(Play& p, double t) {
    while (p.rt().time().time + 1.0 / 60 < t - 1e-6) p.frame();
}

// Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
// hence the clamp. Neither vector may have zero length, as normalizing it would give NaN too.
float angleDegrees(fl::Vec3 a, fl::Vec3 b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

// Vertical drag moves the target along world y and horizontal drag along world z, at 0.005 units a
// pixel, with valSign scaling only the horizontal part. The case (-40, 60) with valSign -1
// therefore moves the target by +0.3 in y and +0.2 in z.
TEST(Aiming, DragMovesTheTargetHalfAUnitPerHundredPixelsAndTheAimFollowsATenthPerFrame) {
    struct Case {
        float dx, dy, valSign;
    } cases[] = {{0, 100, -1}, {100, 0, -1}, {-100, 0, -1}, {100, 0, 2}, {-40, 60, -1}, {0, -100, 1}};
    for (const auto& c : cases) {
        Play p;
        startLevel(p, 2);
        const std::string what = "drag (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ") valSign " +
                                 std::to_string(c.valSign);
        p.gc().valSign = c.valSign;
        fl::SceneObject* aim = p.find("mainAim");
        const fl::Vec3 aimStart = aim->position();
        expectNear(p.gc().finalpos, aimStart, 1e-5f, "at rest the target is the aim point");

        // The press gets a frame of its own, so that where the finger lands is shown to have no
        // effect before any movement is added.
        p.down(640, 360);
        p.frame();
        expectNear(aim->position(), aimStart, 1e-5f, "a touch alone does not move the aim: " + what);
        // The drag arrives over two frames; only the movement counts.
        p.move(640 + c.dx / 2, 360 + c.dy / 2);
        p.frame();
        p.move(640 + c.dx, 360 + c.dy);
        // The first half of the drag has already moved the aim, so the step is measured from here
        // and not from aimStart. For a 100 pixel upward case the target stands at 0.25 after the
        // first frame and the aim at 0.025. The second frame sets the target to 0.5 and brings the
        // aim to 0.025 + 0.0475 = 0.0725.
        fl::Vec3 before = aim->position();
        p.frame();
        const fl::Vec3 target = aimStart + fl::Vec3(0, c.dy * 0.005f, c.dx * 0.005f * c.valSign);
        expectNear(p.gc().finalpos, target, 1e-4f, what);
        expectNear(aim->position(), before + (target - before) * 0.1f, 1e-4f, "one tenth per frame: " + what);

        // Held still: the remaining way shrinks by nine tenths each frame.
        for (int i = 0; i < 3; ++i) {
            // The start is read again each time because the step is a tenth of what remains, not
            // of the whole way. After these three frames 0.9 * 0.9 * 0.9 = 0.729 of the remaining
            // distance is left.
            before = aim->position();
            p.frame();
            expectNear(aim->position(), before + (target - before) * 0.1f, 1e-4f, what);
        }
        // The camera keeps looking at the aim point.
        fl::SceneObject& cam = fl::Camera::main(p.rt())->object();
        EXPECT_LT(angleDegrees(cam.forward(), aim->position() - cam.position()), 0.05f) << what;
    }
}

// Follows one early release and one full draw in the same scene. bowBool is the arming flag of the
// pull sound: starting a draw clears it, and both kinds of release set it again, so the next draw
// can be heard.
TEST(Release, EarlyLoosesNothingAndReArmsThePullSoundWhileAFullDrawLooses) {
    Play p;
    startLevel(p, 2);
    p.down(640, 360);
    p.frame();
    EXPECT_EQ(p.played("bowpull"), 1);
    EXPECT_FALSE(shotState(p.rt()).bowBool) << "the pull disarms itself";
    // Five frames are enough to enter "drawing" but not to reach "bowShaking", the fully drawn
    // state from which the other tests loose.
    p.frames(5);
    ASSERT_EQ(p.handState(), "drawing");
    p.up(640, 360);
    p.frame();
    EXPECT_TRUE(p.flying().empty());
    EXPECT_FALSE(shotState(p.rt()).shootArrow);
    EXPECT_TRUE(p.gc().arrowReady);
    EXPECT_TRUE(p.find("arr")->activeSelf()) << "the arrow stays nocked";
    EXPECT_TRUE(shotState(p.rt()).bowBool) << "an early release re-arms the pull sound";
    EXPECT_EQ(p.played("bowrelease"), 0);
    EXPECT_TRUE(p.hand().getBool("wrongShoot"));
    EXPECT_FALSE(p.gc().scroller);
    // The hand has to come back to "ready" from the broken-off draw before the next shot can be
    // tried.
    EXPECT_TRUE(p.until("ready"));
    // totalArrows counts the arrows still to be put on the bow. It goes down at a nocking, not at
    // a release, so keeping the same arrow nocked leaves it alone.
    EXPECT_EQ(shotState(p.rt()).totalArrows, 4) << "nothing was spent";

    // The next draw plays the pull sound again and, fully drawn, looses.
    ASSERT_TRUE(p.shoot());
    // Sound counts add up over the scene, so this is the early draw plus the full one.
    EXPECT_EQ(p.played("bowpull"), 2);
    EXPECT_EQ(p.played("bowrelease"), 1);
    ASSERT_EQ(p.flying().size(), 1u);
    // The loosed arrow is a clone, reachable both through the flying list and through shootArrow.
    // The nocked "arr" itself never flies; it is hidden here and shown again at the next nocking.
    EXPECT_EQ(p.flying()[0], shotState(p.rt()).shootArrow.get());
    EXPECT_EQ(p.flying()[0]->name(), "arr(Clone)");
    EXPECT_FALSE(p.find("arr")->activeSelf());
    EXPECT_FALSE(p.gc().arrowReady);
    EXPECT_TRUE(shotState(p.rt()).bowBool);
}

TEST(Release, ATouchThatBeginsOnThePauseButtonDoesNotDraw) {
    Play p;
    startLevel(p, 2);
    const fl::Rect r = p.image("PauseButton").screenRect();
    p.down(r.x + r.width / 2, r.y + r.height / 2);
    p.frame();
    EXPECT_FALSE(p.gc().scroller);
    EXPECT_EQ(p.played("bowpull"), 0);
    // Far longer than the five frames in which a real draw shows up in the hand's state, so a draw
    // that merely started late would be caught as well.
    p.frames(40);
    EXPECT_EQ(p.handState(), "ready");
    p.up(r.x + r.width / 2, r.y + r.height / 2);
    p.frame();
    EXPECT_TRUE(p.flying().empty());
    EXPECT_TRUE(p.gc().arrowReady);
}

// Checks speed, direction and turning of a loosed arrow. The speed follows from the impulse: a
// force of 4000 over a 0.02 s step on a mass of 1 gives 80 units a second.
TEST(Release, TheArrowLeavesTowardTheTargetPointAtAboutEightyUnitsASecondAndTurnsIntoItsPath) {
    Play p;
    startLevel(p, 2);
    p.down(640, 360);
    p.frame();
    ASSERT_TRUE(p.until("bowShaking"));
    fl::SceneObject* nocked = p.find("arr");
    // The start point and direction are taken while the arrow is still nocked, since the release
    // swaps it for the clone.
    const fl::Vec3 from = nocked->position();
    const fl::Vec3 toward = glm::normalize(p.find("targetPoint")->position() - from);
    p.up(640, 360);
    p.frame();
    ASSERT_TRUE(shotState(p.rt()).shootArrow);
    fl::SceneObject* shot = shotState(p.rt()).shootArrow.get();
    p.frames(15);
    const fl::Vec3 travelled = shot->position() - from;
    // The release frame counts as flight time too: 1 + 15 frames make 16/60 s, about 0.27 s, or
    // some 21 units of travel at 80 units a second.
    const float seconds = 16.0f / 60;
    EXPECT_NEAR(glm::length(travelled) / seconds, 80, 8) << "force 4000 for one 0.02 s step on a mass of 1";
    EXPECT_LT(angleDegrees(travelled, toward), 3) << "it flies where the nocked arrow pointed at targetPoint";
    auto* body = shot->getComponent<fl::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    // Each frame the tip turns the frame's share (1/60) of the way into the
    // flight path, which gravity keeps bending downward.
    for (int i = 0; i < 10; ++i) {
        // The old heading is compared with the velocity after the frame, the same direction the
        // new heading is compared with. That way only the arrow's turn is measured, not the bend
        // of the path. An angle of 3 degrees before should read 2.95 after.
        const fl::Vec3 f0 = shot->forward();
        p.frame();
        const fl::Vec3 v = glm::normalize(body->velocity());
        const float before = angleDegrees(f0, v);
        const float after = angleDegrees(shot->forward(), v);
        EXPECT_GT(before, 0.2f) << i;
        EXPECT_NEAR(after, before * (1 - 1.0f / 60), 0.01f) << i;
    }
    EXPECT_LT(shot->forward().y, glm::normalize(toward).y) << "the tip has dipped";
}

// Each pass looses the arrow that is on the bow and then waits for the next one, whose nocking
// lowers the count. Starting from a shown 3 with one arrow already nocked, the bow holds a fourth
// arrow when the count reaches 0.
TEST(Nocking, LevelOneCountsThreeTwoOneZeroAndKeepsAFourthArrowOnTheBow) {
    Play p;
    startLevel(p, 1);
    ASSERT_TRUE(shotState(p.rt()).gamePaused) << "the help holds play";
    p.down(640, 360);  // on the help image
    p.frame();
    p.up(640, 360);
    p.frame();
    ASSERT_FALSE(shotState(p.rt()).gamePaused);
    EXPECT_EQ(p.text("arrowcount").text, "3");

    for (const char* after : {"2", "1", "0"}) {
        ASSERT_TRUE(p.until("ready")) << after;
        ASSERT_TRUE(p.shoot()) << after;
        // shoot() returns in the release frame, which counts as the first of the 150. After 148
        // more frames the wait has one frame left. The release's check falls one frame after the
        // nocking, so the order is nocking first, check second.
        p.frames(148);
        EXPECT_FALSE(p.gc().arrowReady) << "still waiting 148 frames after the release, before " << after;
        p.frame();
        EXPECT_TRUE(p.gc().arrowReady) << "nocked on the 150th frame counting the release, count " << after;
        EXPECT_EQ(p.text("arrowcount").text, after);
        EXPECT_TRUE(p.find("arr")->activeSelf());
    }
    EXPECT_EQ(shotState(p.rt()).totalArrows, 0);
    // The third release's check comes just after that nocking and loses the
    // level with the fourth arrow still on the bow.
    p.frames(2);
    EXPECT_TRUE(p.gc().levelFail);
    EXPECT_TRUE(p.find("arr")->activeSelf());
    p.down(640, 360);
    p.frame();
    // The three pulls are those of the three shots above; the touch after the loss adds none.
    EXPECT_EQ(p.played("bowpull"), 3) << "a lost level does not draw";
}

// A touch can cut the nocking wait short. Nocking the last arrow early leaves time to loose it
// before the third release's check, which would otherwise end the level with that arrow still on
// the bow.
TEST(Nocking, ATouchWhileTheHandLowersNocksInThatFrameAheadOfTheCheck) {
    Play p;
    startLevel(p, 1, "", /*pauseOnLevelOne=*/false);
    // Two shots nocked by the wait, the third by a touch while the hand lowers.
    for (int shot = 0; shot < 2; ++shot) {
        ASSERT_TRUE(p.until("ready"));
        ASSERT_TRUE(p.shoot());
        // The wait ends 149 frames after the release, so the limit of 200 is not reached in a good
        // run and only keeps a broken one from looping forever.
        for (int i = 0; i < 200 && !p.gc().arrowReady; ++i) p.frame();
    }
    ASSERT_EQ(shotState(p.rt()).totalArrows, 1);
    ASSERT_TRUE(p.until("ready"));
    ASSERT_TRUE(p.shoot());
    ASSERT_TRUE(p.until("handDownAnim"));
    p.frames(3);
    EXPECT_FALSE(p.gc().arrowReady);
    EXPECT_EQ(p.handState(), "handDownAnim");
    // This press is used up by the nocking. It has to be lifted before a new press can draw, which
    // is why the release follows below.
    p.down(640, 360);
    p.frame();
    EXPECT_TRUE(p.gc().arrowReady) << "nocked in the frame of the touch";
    EXPECT_EQ(shotState(p.rt()).totalArrows, 0);
    EXPECT_EQ(p.text("arrowcount").text, "0");
    EXPECT_TRUE(p.find("arr")->activeSelf());
    EXPECT_FALSE(p.gc().scroller) << "the nocking touch does not draw";
    EXPECT_EQ(p.played("bowpull"), 3);
    p.up(640, 360);
    p.frame();

    // The third release's check is still pending: the fourth arrow goes.
    ASSERT_TRUE(p.until("ready"));
    ASSERT_TRUE(p.shoot());
    EXPECT_EQ(p.played("bowrelease"), 4);
    EXPECT_FALSE(p.gc().levelFail);
    // More than the 150 frames between a release and its check, so both the third and the fourth
    // release have been checked by now.
    p.frames(160);
    EXPECT_TRUE(p.gc().levelFail) << "then the check finds the budget spent";
    EXPECT_FALSE(p.gc().arrowReady) << "nothing more to nock";
}

// The check is tied to a release by time only, not to the arrow that release loosed: it takes
// whatever stands first in Arrows when it comes due. A quick second shot therefore loses its arrow
// early, 2.5 s after the first release.
TEST(Nocking, TwoQuickShotsLeaveOnlyTheNewerArrowWithinTheFrameAndTheFirstCheckTakesIt) {
    Play p;
    startLevel(p, 2);
    ASSERT_TRUE(p.shoot());
    // Read straight after shoot(), so it is the time of the release frame from which the check is
    // counted.
    const double firstRelease = p.rt().time().time;
    // A handle, not a raw pointer, because the arrow is destroyed during the test. The handle then
    // tests false and can still be asked, where a raw pointer would dangle.
    fl::Handle<fl::SceneObject> first = shotState(p.rt()).shootArrow;
    ASSERT_TRUE(p.until("handDownAnim"));
    p.down(640, 360);
    p.frame();
    p.up(640, 360);
    p.frame();
    ASSERT_TRUE(p.until("ready"));
    ASSERT_TRUE(p.shoot());
    fl::Handle<fl::SceneObject> second = shotState(p.rt()).shootArrow;
    ASSERT_NE(first.get(), second.get());
    ASSERT_EQ(shotState(p.rt()).Arrows.size(), 1u) << "trimmed in the release frame";
    EXPECT_EQ(shotState(p.rt()).Arrows[0].get(), second.get());
    EXPECT_FALSE(first) << "the older arrow is gone at the end of that frame";

    // The first release's check finds the second arrow, the only one, and
    // removes it in flight.
    runUpTo(p, firstRelease + 2.5);
    ASSERT_TRUE(second);
    p.frame();
    EXPECT_FALSE(second);
}

// The game state outlives a scene load while the scene's objects do not, so Arrows can hold
// handles to nothing. The trim has to cope with such entries and drop them; otherwise the list
// would hold two entries after the second shot.
TEST(Nocking, StaleArrowsFromAnEarlierSceneAreDroppedByTheTrim) {
    Play p;
    startLevel(p, 2);
    ASSERT_TRUE(p.shoot());
    ASSERT_EQ(shotState(p.rt()).Arrows.size(), 1u);
    startLevel(p, 2);  // a new scene: the old arrow is gone, its entry stays
    ASSERT_EQ(shotState(p.rt()).Arrows.size(), 1u);
    EXPECT_FALSE(shotState(p.rt()).Arrows[0]);
    EXPECT_TRUE(p.gc().arrowReady) << "the first arrow of a scene is ready without waiting";
    ASSERT_TRUE(p.shoot());
    ASSERT_EQ(shotState(p.rt()).Arrows.size(), 1u);
    EXPECT_EQ(shotState(p.rt()).Arrows[0].get(), shotState(p.rt()).shootArrow.get());
}

// The limit is strict: at exactly 0.8 the shot is still held back, at 0.81 it goes. A held-back
// release leaves the bow fully drawn, and a later release is judged again by where the button
// stands then.
TEST(ClassicMode, ReleaseWaitsUntilTheNextButtonStandsRightOfPointEight) {
    struct Case {
        float nextX;
        bool looses;
    } cases[] = {{0.5f, false}, {0.8f, false}, {0.81f, true}, {1.2f, true}};
    for (const auto& c : cases) {
        Play p;
        menuState(p.rt()).classicMode = true;
        p.rt().store().setInt("Level", 1);
        p.load("classicmode");
        p.frame();
        EXPECT_FALSE(shotState(p.rt()).gamePaused) << "classic mode shows no help";
        // Set after the load, since the scene brings its own position, and before the release,
        // which is when the position decides.
        p.image("Nextlevel").position.x = c.nextX;
        p.down(640, 360);
        p.frame();
        ASSERT_TRUE(p.until("bowShaking")) << c.nextX;
        p.up(640, 360);
        p.frame();
        EXPECT_EQ(!p.flying().empty(), c.looses) << c.nextX;
        // The rest applies only to the cases where the release was held back.
        if (c.looses) continue;
        EXPECT_TRUE(p.gc().scroller) << "the drawn bow stays drawn";
        EXPECT_EQ(p.handState(), "bowShaking");
        // Touching again while held back: no second pull sound, still drawn.
        p.frames(10);
        // The bow is still drawn from the first press, so this press must not count as the start
        // of a new draw.
        p.down(640, 360);
        p.frame();
        EXPECT_EQ(p.played("bowpull"), 1) << c.nextX;
        p.frames(10);
        // The button leaves: the next release looses.
        p.image("Nextlevel").position.x = 0.9f;
        p.up(640, 360);
        p.frame();
        EXPECT_EQ(p.flying().size(), 1u) << c.nextX;
    }
}

// A press on the next-distance button is the button's: it never starts a draw.
TEST(ClassicMode, APressOnTheNextButtonStartsNoDraw) {
    Play p;
    menuState(p.rt()).classicMode = true;
    p.rt().store().setInt("Level", 1);
    p.load("classicmode");
    p.frame();
    auto& next = p.image("Nextlevel");
    // Brings the button to a place on the screen where its rectangle can be pressed.
    next.position.x = 0.5f;
    const fl::Rect r = next.screenRect();
    p.down(r.x + r.width / 2, r.y + r.height / 2);
    p.frame();
    EXPECT_FALSE(p.gc().scroller);
    EXPECT_EQ(p.played("bowpull"), 0);
    p.up(r.x + r.width / 2, r.y + r.height / 2);
    // The lift and this new press are both given before the next frame runs, so the controller has
    // to judge the new press by its own place and not by that of the press before it.
    p.down(640, 300);  // beside it, the bow draws
    p.frame();
    EXPECT_TRUE(p.gc().scroller);
}

// For a level without a table entry the start-up leaves the budget and the time as they were,
// while the bonus flag is cleared regardless. The uneven values 7, 33, 2 and 15 show that nothing
// wrote a default over them.
TEST(LevelTableAtStart, ALevelOutsideTheTableKeepsTheBudgetAndTheClock) {
    struct Case {
        int level, arrows, seconds;
    } cases[] = {{0, 0, 0}, {26, 7, 33}, {-3, 2, 15}};
    for (const auto& c : cases) {
        Play p;
        // Set before the start, because the point is whether the start-up overwrites them.
        shotState(p.rt()).totalArrows = c.arrows;
        levelState(p.rt()).time_to_complete = c.seconds;
        levelState(p.rt()).bonuslevel = true;  // left over: the start-up clears it
        startLevel(p, c.level);
        EXPECT_EQ(shotState(p.rt()).totalArrows, c.arrows) << c.level;
        EXPECT_EQ(levelState(p.rt()).time_to_complete, c.seconds) << c.level;
        EXPECT_FALSE(levelState(p.rt()).bonuslevel) << c.level;
        EXPECT_EQ(levelState(p.rt()).currentLevel, c.level);
        EXPECT_EQ(p.text("arrowcount").text, std::to_string(c.arrows));
        // Two seconds of play, in which a running countdown would have moved the timer.
        p.frames(120);
        EXPECT_EQ(levelState(p.rt()).timer, 0) << "no countdown outside the numbered levels";
    }
}

TEST(LevelTableAtStart, LevelTwelveIsTheBonusLevelAndEveryOtherClearsIt) {
    for (int level : {11, 12, 13}) {
        Play p;
        // Starts from the opposite of the expected value, so the test passes only if the start-up
        // really writes the flag, both to true and to false.
        levelState(p.rt()).bonuslevel = level != 12;
        startLevel(p, level);
        EXPECT_EQ(levelState(p.rt()).bonuslevel, level == 12) << level;
        EXPECT_EQ(levelState(p.rt()).time_to_complete, level == 12 ? 50 : 80) << level;
        EXPECT_EQ(shotState(p.rt()).totalArrows, 5) << level;
    }
}

// With a budget of 0 the first arrow is still nocked and can be loosed, but no second one follows.
// The loss comes from the check 2.5 s after the release, and "LevelFail" another 1.5 s later, 4 s
// after the release in all.
TEST(FailCheck, LevelZeroOnAFirstRunLoosesTheNockedArrowOnlyAndIsLostTwoAndAHalfSecondsLater) {
    Play p;
    startLevel(p, 0);
    ASSERT_EQ(shotState(p.rt()).totalArrows, 0);
    ASSERT_TRUE(p.shoot());
    const double release = p.rt().time().time;
    ASSERT_EQ(p.played("bowrelease"), 1);
    runUpTo(p, release + 2.5);
    EXPECT_EQ(p.played("LEVELFAIL"), 0);
    EXPECT_FALSE(p.gc().levelFail);
    p.frame();
    EXPECT_EQ(p.played("LEVELFAIL"), 1) << "lost 2.5 s after the release";
    EXPECT_TRUE(p.gc().levelFail);
    // Five seconds, well past both the usual nocking wait and the delayed "LevelFail".
    p.frames(300);
    EXPECT_FALSE(p.gc().arrowReady) << "nothing more was nocked";
    EXPECT_FALSE(p.find("arr")->activeSelf());
    ASSERT_EQ(DirectorProbe::levelFails.size(), 1u);
    // One and a half frames of slack, 0.025 s, because a timed call can only happen on a frame.
    EXPECT_NEAR(DirectorProbe::levelFails[0], release + 4.0, 1.5 / 60);
}

// The check looks at the budget as it stands 150 frames after the release, one frame after the
// nocking. A budget of 2 is down to 1 by then and the level goes on; a budget of 1 is down to 0
// and the level is lost. The check must also work when a hit has already removed the arrow.
TEST(FailCheck, DestroysTheFirstShotArrowAndFailsOnlyOnASpentBudget) {
    struct Case {
        int budgetAtRelease;
        bool arrowGoneBefore;  // a hit removed it first
        bool fails;
    } cases[] = {{0, false, true}, {0, true, true}, {2, false, false}, {2, true, false},
                 // the nocking 150 frames on spends the last arrow before the check
                 {1, false, true}};
    for (const auto& c : cases) {
        Play p;
        startLevel(p, 2);
        const std::string what = "budget " + std::to_string(c.budgetAtRelease) + (c.arrowGoneBefore ? ", hit" : "");
        ASSERT_TRUE(p.shoot());
        // Set after the release, so neither the start-up nor the first nocking can change it; only
        // the coming nocking still does.
        shotState(p.rt()).totalArrows = c.budgetAtRelease;
        const double release = p.rt().time().time;
        fl::Handle<fl::SceneObject> shot = shotState(p.rt()).shootArrow;
        ASSERT_TRUE(shot);
        if (c.arrowGoneBefore) {
            p.frames(30);
            p.rt().destroy(shot.get());
        }
        // Long enough for the check, short of the nocking wait's end.
        runUpTo(p, release + 2.5);
        if (!c.arrowGoneBefore) {
            EXPECT_TRUE(shot) << what;
        }
        // The frame that reaches 2.5 s, in which the check removes the arrow and decides on the
        // loss together.
        p.frame();
        EXPECT_FALSE(shot) << what;
        EXPECT_EQ(p.gc().levelFail, c.fails) << what;
        EXPECT_EQ(p.played("LEVELFAIL"), c.fails ? 1 : 0) << what;
        EXPECT_EQ(p.source("soundbg").isPlaying(), !c.fails) << "the music stops on a loss: " << what;
        // The delay of 1.5 s is 90 frames. After 89 nothing may have arrived; the two frames that
        // follow reach the moment with one to spare.
        p.frames(89);
        // Relies on the probe's list being empty for each new Play, as earlier cases in this loop
        // have recorded losses.
        EXPECT_TRUE(DirectorProbe::levelFails.empty()) << what;
        p.frames(2);
        EXPECT_EQ(DirectorProbe::levelFails.size(), c.fails ? 1u : 0u) << "\"LevelFail\" 1.5 s later: " << what;
        if (c.fails) {
            EXPECT_NEAR(DirectorProbe::levelFails[0], release + 4.0, 1.5 / 60) << what;
        }
    }
}

TEST(FailCheck, ALostLevelNoLongerAims) {
    Play p;
    startLevel(p, 0);
    ASSERT_TRUE(p.shoot());
    p.frames(160);
    ASSERT_TRUE(p.gc().levelFail);
    const fl::Vec3 aim = p.find("mainAim")->position();
    p.down(640, 360);
    p.frame();
    // On a running level this drag would shift the target by 0.5 on two axes, and five frames
    // would carry the aim about 0.2 of that. The tolerance of 0.000001 leaves no room for it.
    p.move(740, 460);
    p.frames(5);
    expectNear(p.find("mainAim")->position(), aim, 1e-6f, "no aim after the loss");
    EXPECT_EQ(p.played("bowpull"), 1);
}

// On a 4:3 screen the card is squeezed across: each step's words keep to
// their own column (drawn smaller when a language's words are long).
TEST(Help, ItsStepsKeepToTheirColumnsOnANarrowScreen) {
    Play p;
    // Set before the level loads, so the help is laid out for the narrow screen from its first
    // frame.
    p.rt().setScreenSize(800, 600);
    startLevel(p, 1);
    p.frame();
    const auto step = [&p](int n) { return p.rt().findComponent<fl::ScreenText>("HelpStep" + std::to_string(n)); };
    // Every step needs a real width limit, or the column comparison below would only compare the
    // centres.
    for (int n = 1; n <= 3; ++n) ASSERT_GT(step(n)->maxWidth, 0) << n;
    // Positions are fractions of the screen width and mark the middle of the words. Half the
    // allowed width is added or taken away to get each column's edges in pixels, and one column
    // may end at most where the next begins.
    for (int n = 1; n < 3; ++n)
        EXPECT_LE(step(n)->position.x * 800 + step(n)->maxWidth / 2,
                  step(n + 1)->position.x * 800 - step(n + 1)->maxWidth / 2)
            << n;
    EXPECT_LE(step(1)->fontSize, 16) << "the words follow the card's narrow side";
}

// The help's words name the press of the device last used, and its hand
// moves through the gesture; they go with the card.
TEST(Help, ItsWordsFollowTheLastInputAndItsHandShowsTheGesture) {
    Play p;
    startLevel(p, 1);
    p.frame();
    const auto word = [&p](const char* name) { return p.rt().findComponent<fl::ScreenText>(name)->text; };
    EXPECT_EQ(word("HelpStep1"), "Click and hold");
    EXPECT_EQ(word("HelpPlay"), "CLICK TO PLAY");
    // Only the device is changed, without any press, so the words have to be refreshed on a frame
    // and not just when the help opens.
    p.rt().pointer().device = fl::InputDevice::Touch;
    p.frame();
    EXPECT_EQ(word("HelpStep1"), "Tap and hold");
    EXPECT_EQ(word("HelpPlay"), "TAP TO PLAY");
    auto* hand = p.rt().findComponent<fl::ScreenImage>("HelpHand");
    ASSERT_NE(hand, nullptr);
    // A copy, since the image's own position changes as the hand moves.
    const fl::Vec3 before = hand->position;
    p.frames(60);
    EXPECT_GT(hand->position.x, before.x) << "dragged across";
    EXPECT_GT(hand->color.w, 0.0f);
    p.down(640, 360);  // the tap that closes the help
    p.frame();
    p.frame();
    // The words and the hand are still there after closing; they are hidden by an alpha of 0.
    EXPECT_EQ(p.rt().findComponent<fl::ScreenText>("HelpStep1")->color.w, 0) << "gone with the card";
    EXPECT_EQ(hand->color.w, 0);
}

TEST(Help, ShownOnceARunHoldsPlayAndATapOnItStartsThePlay) {
    Play p;
    startLevel(p, 1);
    fl::ScreenImage& help = p.image("helppopup");
    EXPECT_EQ(help.position, fl::Vec3(0.19f, 0.16f, 10));
    // Both sides are taken from the screen's width, which makes the card 768 by 512 pixels.
    EXPECT_EQ(help.inset, (fl::Rect{0, 0, 0.6f * kW, 0.4f * kW}));
    EXPECT_TRUE(shotState(p.rt()).gamePaused);
    EXPECT_EQ(p.played("bgloop"), 1);

    // A tap outside the help and the close button's place does nothing.
    p.down(100, 60);
    p.frame();
    p.up(100, 60);
    // A full second, so a clock that ran behind the help would show 1 below.
    p.frames(60);
    EXPECT_TRUE(shotState(p.rt()).gamePaused);
    EXPECT_EQ(p.played("bowpull"), 0) << "no draw while paused";
    EXPECT_EQ(levelState(p.rt()).timer, 0) << "the clock stands while the help holds play";

    p.down(640, 360);
    p.frame();
    EXPECT_FALSE(shotState(p.rt()).gamePaused);
    EXPECT_TRUE(levelState(p.rt()).helprun);
    // The help is put away by moving it off to the left, not by switching it off, and y and depth
    // stay the same.
    EXPECT_EQ(help.position, fl::Vec3(-5.19f, 0.16f, 10)) << "moved off screen";
    EXPECT_EQ(p.played("bgloop"), 1) << "the music carries on through the help";
    // The start is kept in whole seconds, rounded down, so the timer counts from the second in
    // which the tap fell.
    EXPECT_EQ(levelState(p.rt()).startTime, static_cast<int>(std::floor(p.rt().time().time)));
    p.up(640, 360);
    p.frames(61);
    EXPECT_EQ(levelState(p.rt()).timer, 1) << "the clock starts from the tap";
    ASSERT_TRUE(p.until("ready"));
    ASSERT_TRUE(p.shoot());
    EXPECT_EQ(p.played("bowrelease"), 1);

    // Level 1 again in the same run: no help, no pause.
    startLevel(p, 1);
    // helprun was set by the first tap and is kept in the level state, which survives the new
    // load. That is what keeps the help from opening again.
    EXPECT_FALSE(shotState(p.rt()).gamePaused);
    EXPECT_EQ(p.image("helppopup").position.x, -5.19f) << "left where the scene keeps it";
    ASSERT_TRUE(p.shoot());
    // Still 1 although this is the run's second shot: the sound counts begin anew with each loaded
    // scene.
    EXPECT_EQ(p.played("bowrelease"), 1);
}

// Either the pause flag or a time scale of 0 is enough for the tap to work, but a completed level
// blocks it. Ending the pause clears the flag and brings the pause button back; time scale and
// volume are left for others to restore.
TEST(PauseScreen, TheCloseButtonsPlaceEndsAPauseButLeavesTimeFrozen) {
    struct Case {
        bool gamePaused;
        float timeScale;
        bool levelComplete;
        bool ends;
    } cases[] = {{true, 1, false, true}, {false, 0, false, true}, {true, 0, false, true}, {true, 1, true, false}};
    for (const auto& c : cases) {
        Play p;
        startLevel(p, 2);
        const std::string what = std::string("paused ") + (c.gamePaused ? "yes" : "no") + " timeScale " +
                                 std::to_string(c.timeScale) + (c.levelComplete ? " complete" : "");
        for (const char* hidden : {"PauseBg", "closebtn", "homebtn", "resetbtn", "moregamesbtn"})
            EXPECT_FALSE(p.find(hidden)->activeSelf()) << hidden << " is hidden after start-up";
        // Puts the button in the state an open pause leaves it in, so its return can be seen.
        p.find("PauseButton")->setActive(false);
        fl::audio::setListenerVolume(p.rt(), 0);  // the player's sound-off choice
        shotState(p.rt()).gamePaused = c.gamePaused;
        levelState(p.rt()).LEVELCOMPLETE = c.levelComplete;
        p.rt().time().timeScale = c.timeScale;
        p.frames(3);
        const fl::Rect r = p.image("closebtn").screenRect();
        // The place is 128 pixels square at (960, 504). It answers a tap even though the close
        // button itself is hidden.
        EXPECT_EQ(r, (fl::Rect{0.75f * kW, 0.7f * kH, 0.1f * kW, 0.1f * kW}));
        p.down(r.x + 10, r.y + 10);
        p.frame();
        // The flag stays set only where it was set and the tap was refused, which is the completed
        // level.
        EXPECT_EQ(shotState(p.rt()).gamePaused, c.gamePaused && !c.ends) << what;
        EXPECT_EQ(p.find("PauseButton")->activeSelf(), c.ends) << what;
        EXPECT_EQ(p.rt().time().timeScale, c.timeScale) << "the time scale is not touched: " << what;
        EXPECT_EQ(fl::audio::listenerVolume(p.rt()), 0) << "the listener volume is not touched: " << what;
        EXPECT_EQ(p.played("bowpull"), 0) << "the closing tap does not draw: " << what;
        for (const char* hidden : {"PauseBg", "closebtn", "homebtn", "resetbtn", "moregamesbtn"})
            EXPECT_FALSE(p.find(hidden)->activeSelf()) << hidden << ": " << what;
    }
}

// revtime is the level's time less the played seconds in timer. The test checks what stops or
// slows the clock, then runs it down to 0 past the start of the beep at 10.
TEST(Countdown, CountsPlayedSecondsBeepsForTheLastTenAndLosesAtZero) {
    Play p;
    startLevel(p, 2);  // 80 seconds
    EXPECT_EQ(p.text("TimerText").text, "80");
    // Together with the frame run by startLevel this makes 60 frames, exactly one second.
    p.frames(59);
    EXPECT_EQ(levelState(p.rt()).timer, 1);
    EXPECT_EQ(levelState(p.rt()).revtime, 79);
    EXPECT_EQ(p.text("TimerText").text, "79");

    // Time frozen or play held: the clock stands.
    p.rt().time().timeScale = 0;
    // Three real seconds each time, long enough for a clock that ignored the freeze or the pause
    // to be off by several counts.
    p.frames(180);
    p.rt().time().timeScale = 1;
    shotState(p.rt()).gamePaused = true;
    p.frames(180);
    shotState(p.rt()).gamePaused = false;
    EXPECT_EQ(levelState(p.rt()).timer, 1);
    // Scaled time: at half speed two real seconds are one second of play.
    p.rt().time().timeScale = 0.5f;
    p.frames(120);
    p.rt().time().timeScale = 1;
    EXPECT_EQ(levelState(p.rt()).timer, 2);

    auto runUntilRev = [&](int rev) {
        // The limit of 6000 frames is 100 s, more than the level's 80, so a stuck clock ends the
        // loop. The result is false if the value was never reached or was jumped over.
        for (int i = 0; i < 6000 && levelState(p.rt()).revtime > rev; ++i) p.frame();
        return levelState(p.rt()).revtime == rev;
    };
    ASSERT_TRUE(runUntilRev(11));
    EXPECT_EQ(p.played("beep"), 0);
    ASSERT_TRUE(runUntilRev(10));
    EXPECT_EQ(p.played("beep"), 1);
    EXPECT_TRUE(levelState(p.rt()).beeper->playing());
    ASSERT_TRUE(runUntilRev(1));
    EXPECT_EQ(p.played("beep"), 1) << "started once, not restarted";
    EXPECT_TRUE(p.source("beep").isPlaying());
    EXPECT_FALSE(p.gc().levelFail);
    EXPECT_EQ(p.played("LEVELFAIL"), 0);

    ASSERT_TRUE(runUntilRev(0));
    EXPECT_EQ(p.text("TimerText").text, "0");
    // The display reaches 0 one frame before the loss is decided.
    p.frame();
    EXPECT_TRUE(p.gc().levelFail);
    EXPECT_EQ(p.played("LEVELFAIL"), 1);
    EXPECT_FALSE(p.source("beep").isPlaying());
    EXPECT_FALSE(levelState(p.rt()).beeper->playing());
    EXPECT_FALSE(p.source("soundbg").isPlaying());
    const double lost = p.rt().time().time;
    p.frames(120);
    ASSERT_EQ(DirectorProbe::levelFails.size(), 1u);
    EXPECT_NEAR(DirectorProbe::levelFails[0], lost + 1.5, 1.5 / 60);
    EXPECT_EQ(p.text("TimerText").text, "0") << "never below zero";
    EXPECT_EQ(p.played("LEVELFAIL"), 1) << "lost once";
}

TEST(Countdown, ClassicModeRunsNone) {
    Play p;
    menuState(p.rt()).classicMode = true;
    p.rt().store().setInt("Level", 2);
    p.load("classicmode");
    const std::string sceneText = p.text("TimerText").text;
    // A hundred seconds, longer than the 80 that level 2 allows outside classic mode, so a hidden
    // countdown would have run out.
    p.frames(60 * 100);
    EXPECT_EQ(levelState(p.rt()).timer, 0);
    EXPECT_EQ(p.played("beep"), 0);
    EXPECT_FALSE(p.gc().levelFail);
    EXPECT_EQ(p.text("TimerText").text, sceneText) << "the scene's text is left as it is";
}

// The added StatusCheck object turns the end of the time into a win. Completion has to take
// precedence over the loss that a clock at 0 brings on other levels, and the beep must stop all
// the same.
TEST(Countdown, ARangeLevelWhoseObjectiveIsTheClockIsWonNotLost) {
    Play p;
    startLevel(p, 4, R"({"name": "Objective", "components": [{"class": "StatusCheck"}]})");
    // Up to 60 s, enough for this level's 50.
    for (int i = 0; i < 60 * 60 && !levelState(p.rt()).LEVELCOMPLETE; ++i) p.frame();
    ASSERT_TRUE(levelState(p.rt()).LEVELCOMPLETE);
    EXPECT_EQ(levelState(p.rt()).timer, 50);
    p.frames(300);
    EXPECT_FALSE(p.gc().levelFail);
    EXPECT_EQ(p.played("LEVELFAIL"), 0);
    EXPECT_FALSE(p.source("beep").isPlaying()) << "the beep stops at zero";
    EXPECT_TRUE(DirectorProbe::levelFails.empty());
}

TEST(Completion, ARangeObjectivePlaysTheCompletionSoundsAtTheNextNockingAndStopsTheBow) {
    Play p;
    startLevel(p, 9, R"({"name": "Objective", "components": [{"class": "StatusCheck"}]})");
    ASSERT_TRUE(p.shoot());
    // Eight jars meet this level's objective, which is noticed on the next frame. The sounds wait
    // for the nocking that the shot above has already set going.
    rangeState(p.rt()).num_jars = 8;
    p.frame();
    ASSERT_TRUE(levelState(p.rt()).LEVELCOMPLETE);
    EXPECT_EQ(p.played("levelcomplete"), 0) << "not before the nocking";
    for (int i = 0; i < 200 && !p.gc().arrowReady; ++i) p.frame();
    ASSERT_TRUE(p.gc().arrowReady);
    EXPECT_EQ(p.played("levelcomplete"), 1);
    EXPECT_FALSE(p.source("soundbg").isPlaying());
    p.frames(60);
    p.down(640, 360);
    p.frame();
    // The one pull is that of the shot before the completion.
    EXPECT_EQ(p.played("bowpull"), 1) << "a completed level does not draw";
}

// The bow is applied twice, once by the switcher and once by the controller 0.01 s later. Changing
// currentBow between the two shows the second call. As 0.01 s is shorter than a frame, it falls on
// the very next one.
TEST(BowSelection, TheStepRoutineAppliesTheChosenBowJustAfterTheStart) {
    Play p;
    shotState(p.rt()).bowStrength = 1234;
    startLevel(p, 2);
    EXPECT_EQ(shotState(p.rt()).bowStrength, 4000) << "the switcher sets bow 1 when it starts";
    shotState(p.rt()).currentBow = 3;
    p.frame();
    EXPECT_EQ(shotState(p.rt()).bowStrength, 4500) << "and the controller once more 0.01 s later";
    auto shown = [&](int i) {
        // Bows are told apart by whether their renderer is enabled, so the grip object is found by
        // its path under the holder.
        return p.find("BowHolder/bow" + std::to_string(i) + "/grip")->getComponent<fl::MeshRenderer>()->enabled();
    };
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(1));
}

TEST(ResetCamera, MakesTheCurrentPoseTheNockingPoseAndTheBowStronger) {
    Play p;
    startLevel(p, 2);
    // That second call sets the strength afresh and would wipe out the increase checked below.
    p.frames(2);  // past the bow switcher's second call
    fl::SceneObject& cam = fl::Camera::main(p.rt())->object();
    cam.setPosition(cam.position() + fl::Vec3(-10, 0, 0));
    p.find("mainAim")->setPosition({30, 2, 1});
    p.gc().resetCamera();
    // The first bow's 4000 plus 200.
    EXPECT_EQ(shotState(p.rt()).bowStrength, 4200);
    ASSERT_TRUE(p.shoot());
    const fl::Vec3 restored = p.gc().cameraPos;
    // Moves the camera well away first, so the match below can come only from the nocking putting
    // it back.
    cam.setPosition({0, 0, 0});
    for (int i = 0; i < 200 && !p.gc().arrowReady; ++i) p.frame();
    expectNear(cam.position(), restored, 1e-4f, "the nocking puts the camera back where resetCamera found it");
    expectNear(p.gc().finalpos, {30, 2, 1}, 1e-4f, "the aim target stays where it was");
}

}  // namespace
}  // namespace game
