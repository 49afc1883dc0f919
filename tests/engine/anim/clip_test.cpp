// Animation clips: loading and its errors, sampling, the clip player's
// wrap modes, cross-fades and events.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

using anim::ClipPlayer;

// Plays small JSON clips on a three-level figure and checks the sampled pose, the blend weights,
// the event messages and the load errors. The fixture writes the clips and adds the animation
// system in SetUp; each test then calls scene() to build the figure, and only after that can
// player() and arm() find anything. Time moves only through seconds(), in whole frames of 1/32 s,
// so clip times can be worked out by hand. The load error tests need no scene and call findClip
// directly.
constexpr double kClipDt = 1.0 / 32;  // exact in binary

// A clip that holds the arm at x for its whole length.
std::string holdClip(float x, const char* wrap = "loop") {
    // The length is written out because a single key at time 0 spans no time of its own.
    return std::string(R"({"wrap": ")") + wrap + R"(", "length": 1, "curves": [
        {"path": "Hips/Arm", "property": "position", "keys": [[0, )" + std::to_string(x) + R"(, 0, 0]]}]})";
}

class Clips : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        t->addSubsystem(std::make_unique<anim::AnimationSystem>());
        // No length is given, so the clip's end has to come from its last keys, at 1 s. The empty
        // path in the last curve means the object that carries the player.
        t.write("clips", "Slide", R"({"wrap": "once", "curves": [
            {"path": "Hips/Arm", "property": "position", "keys": [[0, 0, 1, 0], [1, 10, 1, 0]]},
            {"path": "Hips/Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
            {"path": "", "property": "scale", "interpolation": "smooth", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]]}]})");
        t.write("clips", "HoldA", holdClip(0));
        t.write("clips", "HoldB", holdClip(10));
        // The event lies in the middle of a one-second loop, well away from the wrap, so each pass
        // crosses it once.
        t.write("clips", "Beat", R"({"wrap": "loop", "length": 1, "events": [{"time": 0.5, "message": "ping"}],
            "curves": [{"path": "Hips", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]})");
    }
    // The player's JSON goes in as the first component, with a Probe beside it on the same object
    // to count the messages. The arm rests at (7, 7, 7), a place the clips don't use, so a rest
    // pose showing through is easy to tell from a clip's.
    void scene(const std::string& player) {
        t.loadScene(R"({"objects": [{"name": "Figure", "components": [)" + player +
                    R"(, {"class": "Probe", "label": "figure"}],
            "children": [{"name": "Hips", "position": [0, 5, 0], "children": [{"name": "Arm", "position": [7, 7, 7]}]}]}]})");
    }
    ClipPlayer& player() { return *t->find("Figure")->getComponent<ClipPlayer>(); }
    SceneObject& arm() { return *t->find("Figure/Hips/Arm"); }
    // Rounds to the nearest whole frame, so use multiples of 1/32 s: 0.4375 gives exactly 14
    // frames, while 0.15 would run 5 frames, or 0.15625 s.
    void seconds(double s) { t.frames(static_cast<int>(std::lround(s / kClipDt)), kClipDt); }
    TestRuntime t;
};

TEST_F(Clips, DefaultClipPlaysOnTheChildHierarchyWithLinearAndSmoothKeys) {
    scene(R"({"class": "ClipPlayer", "clips": ["Slide"], "defaultClip": "Slide"})");
    EXPECT_EQ(player().defaultClipName(), "Slide");
    EXPECT_TRUE(player().isPlaying("Slide"));
    seconds(0.25);
    EXPECT_NEAR(arm().localPosition().x, 2.5f, 1e-4f);  // linear
    EXPECT_NEAR(arm().localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(arm().localEulerAngles().y, 22.5f, 1e-2f);
    // Smooth: 1 + 2 x smoothstep(0.25) on the figure itself (empty path).
    EXPECT_NEAR(t->find("Figure")->localScale().x, 1 + 2 * 0.15625f, 1e-4f);
    // Untouched children keep their pose.
    EXPECT_EQ(t->find("Figure/Hips")->localPosition(), Vec3(0, 5, 0));
}

TEST_F(Clips, WrapModesOnceLoopAndClamp) {
    t.write("clips", "LoopSlide", R"({"wrap": "loop", "curves": [
        {"path": "Hips/Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 8, 0, 0]]}]})");
    t.write("clips", "ClampSlide", R"({"wrap": "clamp", "curves": [
        {"path": "Hips/Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 8, 0, 0]]}]})");
    scene(R"({"class": "ClipPlayer", "clips": ["Slide", "LoopSlide", "ClampSlide"], "playAutomatically": false})");
    EXPECT_FALSE(player().isPlaying());

    player().play("LoopSlide");
    // 1.25 s wraps to 0.25 s into the second pass: 8 x 0.25 = 2.
    seconds(1.25);
    EXPECT_NEAR(arm().localPosition().x, 2.0f, 1e-4f);
    EXPECT_TRUE(player().isPlaying("LoopSlide"));

    player().play("ClampSlide");
    // Clamp holds the last key and still counts as playing, where a "once" clip stops after its
    // end.
    seconds(1.5);
    EXPECT_NEAR(arm().localPosition().x, 8.0f, 1e-4f);
    EXPECT_TRUE(player().isPlaying("ClampSlide"));

    player().play("Slide");
    seconds(1.5);
    EXPECT_NEAR(arm().localPosition().x, 10.0f, 1e-4f);  // ends on its last key
    EXPECT_FALSE(player().isPlaying());
    // A pose set by hand shows whether the player still writes to the arm: it would be overwritten
    // on the next frame.
    arm().setLocalPosition({-1, -1, -1});
    seconds(0.5);
    EXPECT_EQ(arm().localPosition(), Vec3(-1, -1, -1));  // a stopped player leaves the pose alone
}

TEST_F(Clips, CrossFadeBlendsWeightsAndPoseOverTheFade) {
    scene(R"({"class": "ClipPlayer", "clips": ["HoldA", "HoldB"], "defaultClip": "HoldA"})");
    seconds(0.5);
    EXPECT_NEAR(arm().localPosition().x, 0.0f, 1e-5f);
    player().crossFade("HoldB", 0.25f);
    // Four of the fade's eight frames, so both weights are 0.5 and x is 0.5 x 0 + 0.5 x 10 = 5.
    // The clip being faded in is already the current one.
    seconds(0.125);
    EXPECT_NEAR(player().weight("HoldA"), 0.5f, 1e-5f);
    EXPECT_NEAR(player().weight("HoldB"), 0.5f, 1e-5f);
    EXPECT_NEAR(arm().localPosition().x, 5.0f, 1e-4f);
    EXPECT_EQ(player().currentClip(), "HoldB");
    seconds(0.125);
    EXPECT_NEAR(arm().localPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(player().isPlaying("HoldA"));
    EXPECT_TRUE(player().isPlaying("HoldB"));

    // The default fade is 0.3 s: 0.15 s in, half way back.
    player().crossFade("HoldA");
    // Five frames, the nearest to 0.15 s, hence a weight of 0.15625 / 0.3, about 0.52, and not
    // exactly a half.
    seconds(0.15625);
    EXPECT_NEAR(player().weight("HoldA"), 0.15625f / 0.3f, 1e-4f);
    seconds(0.25);
    EXPECT_NEAR(arm().localPosition().x, 0.0f, 1e-4f);

    // A failed fade returns false and must leave the playing clip as it was.
    EXPECT_FALSE(player().crossFade("NoSuchClip"));
    EXPECT_TRUE(player().isPlaying("HoldA"));
}

TEST_F(Clips, AFadeInFromNothingStartsFromTheRestPose) {
    scene(R"({"class": "ClipPlayer", "clips": ["HoldB"], "playAutomatically": false})");
    player().crossFade("HoldB", 0.5f);
    // Half way through the fade the clip weighs 0.5 and the rest pose fills the other half: x =
    // 3.5 + 5 = 8.5, and y = 3.5 as the clip holds it at 0.
    seconds(0.25);
    EXPECT_NEAR(arm().localPosition().x, 0.5f * 7 + 0.5f * 10, 1e-4f);
    EXPECT_NEAR(arm().localPosition().y, 0.5f * 7, 1e-4f);
}

TEST_F(Clips, EventsSendTheirMessageOncePerPassAndWaitAtTimeScaleZero) {
    scene(R"({"class": "ClipPlayer", "clips": ["Beat"], "defaultClip": "Beat"})");
    Probe& probe = *t->find("Figure")->getComponent<Probe>();
    // Fourteen frames stop just short of the event at 0.5 s; the next four reach 0.5625 s and
    // cross it.
    seconds(0.4375);
    EXPECT_EQ(probe.pings, 0);
    seconds(0.125);
    EXPECT_EQ(probe.pings, 1);
    t->time().timeScale = 0;
    seconds(3);
    EXPECT_EQ(probe.pings, 1);
    t->time().timeScale = 1;
    // The clock stood at 0.5625 s through the pause, so two more seconds reach 2.5625 s: two
    // further pings, three in all.
    seconds(2);  // passes 1.5 and 2.5
    EXPECT_EQ(probe.pings, 3);
}

TEST_F(Clips, TimeScaleZeroFreezesThePose) {
    scene(R"({"class": "ClipPlayer", "clips": ["Slide"], "defaultClip": "Slide"})");
    seconds(0.5);
    const Vec3 held = arm().localPosition();
    t->time().timeScale = 0;
    seconds(2);
    // Exact equality is right here: with no time passing, the clip stays at the same moment.
    EXPECT_EQ(arm().localPosition(), held);
}

TEST_F(Clips, ClipsOutsideTheListLoadByNameAndUnknownOnesAreReported) {
    scene(R"({"class": "ClipPlayer", "clips": ["HoldA", "Missing"], "defaultClip": "HoldA"})");
    EXPECT_TRUE(player().isPlaying("HoldA"));  // the missing one does not stop the rest
    // HoldB isn't in the component's list, but its file exists, so play() finds it by name. play()
    // doesn't blend, so the arm is at HoldB's 10 with nothing left of HoldA.
    EXPECT_TRUE(player().play("HoldB"));
    seconds(0.125);
    EXPECT_NEAR(arm().localPosition().x, 10.0f, 1e-5f);
    EXPECT_FALSE(player().play("StillMissing"));
}

TEST_F(Clips, LoadErrorsNameTheFileAndTheField) {
    // Each text breaks one rule, and the message must carry the path to the culprit, indices
    // included. A key is a time and three values, so [0, 0, 0] is one short; two keys at time 0
    // are refused at the second; an event at 2 lies beyond a length of 1.
    struct Case {
        std::string json;
        const char* field;
    } cases[] = {
        {R"({"wrap": "forever"})", "wrap"},
        {R"({"curves": [{"path": "a", "property": "rot", "keys": [[0, 0, 0, 0]]}]})", "curves[0].property"},
        {R"({"curves": [{"path": "a", "property": "position", "keys": [[0, 0, 0]]}]})", "curves[0].keys[0]"},
        {R"({"curves": [{"property": "scale", "keys": [[0, 1, 1, 1], [0, 2, 2, 2]]}]})", "curves[0].keys[1]"},
        {R"({"curves": [{"property": "scale"}]})", "curves[0].keys"},
        {R"({"curves": [{"property": "scale", "interpolation": "cubic", "keys": [[0, 1, 1, 1]]}]})",
         "curves[0].interpolation"},
        {R"({"length": 1, "events": [{"time": 2, "message": "ping"}]})", "events[0].time"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].message"},
        {R"({"curves": [)", "not valid JSON"},
        {R"({"length": 1e400})", "not valid JSON"},
        {R"({"curves": )" + std::string(300, '[') + std::string(300, ']') + "}", "nests deeper than"},
    };
    for (const auto& c : cases) {
        // A failed load is not cached, so each case reads its own file text.
        t.write("clips", "Broken", c.json);
        try {
            anim::findClip(t.rt(), "Broken");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const LoadError& e) {
            // Only LoadError is caught, so an exception of another type fails the test too.
            const std::string what = e.what();
            EXPECT_NE(what.find("clips/Broken.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << c.json << "\n -> " << what;
        }
    }
}

TEST(AnimClipFiles, AMissingClipIsNamed) {
    TestRuntime t;
    try {
        // No clip folder is set up and no animation system added: the error must name the path
        // that was looked for.
        anim::findClip(t.rt(), "Nowhere");
        ADD_FAILURE();
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("clips/Nowhere.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace fl::test
