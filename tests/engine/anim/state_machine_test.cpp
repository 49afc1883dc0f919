// Animation state machines: the state hash, transitions on parameters, exit
// times, blends, enable/disable and the controller file's load errors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimStateMachine.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StringHash.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

using anim::AnimStateMachine;
using anim::stringToHash;

constexpr double kMachineDt = 1.0 / 32;  // exact in binary

TEST(AnimStringHash, IsThe32BitFnv1aOfTheBytes) {
    // Reference values of the 32-bit FNV-1a hash: any other function, seed
    // or byte order shows here.
    struct Case {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"", 0x811c9dc5u},
        {"a", 0xe40c292cu},
        {"foobar", 0xbf9cf968u},
    };
    for (const auto& c : cases) EXPECT_EQ(anim::fnv1a32(c.text), c.expected) << '"' << c.text << '"';
    // The signed form keeps the bits (0xe40c292c is negative as int32).
    EXPECT_EQ(stringToHash("a"), static_cast<int32_t>(0xe40c292cu));
    EXPECT_LT(stringToHash("a"), 0);
    // Usable in constant expressions, so game code can keep hashes as constants.
    static_assert(stringToHash("Base Layer.ready") == stringToHash("Base Layer.ready"));
    EXPECT_NE(stringToHash("Base Layer.ready"), stringToHash("Base Layer.Ready"));
}

// A figure with an arm; states drive the arm's x:
//   idle  (Rest, loop, x = 0)      raise (Raise, clamp, x 0 -> 10 over 1 s)
//   hold  (Hold, loop, x = 10)     drop  (Drop, once, x 10 -> 0 over 0.5 s)
//   blink (Blink, loop, 1 s)       empty (no clip: holds the pose)
constexpr const char* kController = R"({
    "parameters": {"up": false, "down": false, "reset": false, "leave": false, "blink": false},
    "defaultState": "idle",
    "states": [
        {"name": "raise", "clip": "Raise"},
        {"name": "idle", "clip": "Rest"},
        {"name": "hold", "clip": "Hold"},
        {"name": "drop", "clip": "Drop"},
        {"name": "blink", "clip": "Blink"},
        {"name": "empty"}
    ],
    "transitions": [
        {"from": "idle", "to": "raise", "when": {"up": true}, "duration": 0.25},
        {"from": "idle", "to": "blink", "when": {"blink": true}, "duration": 0},
        {"from": "raise", "to": "hold", "exitTime": 1.0, "duration": 0},
        {"from": "hold", "to": "drop", "when": {"down": true, "up": false}, "duration": 0.125},
        {"from": "drop", "to": "empty", "when": {"leave": true}, "exitTime": 0.5, "duration": 0},
        {"from": "blink", "to": "idle", "when": {"blink": false}, "exitTime": 0.5, "duration": 0},
        {"from": "*", "to": "idle", "when": {"reset": true}, "duration": 0}
    ]
})";

std::string slide(const char* wrap, float length, float from, float to) {
    return std::string(R"({"wrap": ")") + wrap + R"(", "length": )" + std::to_string(length) +
           R"(, "curves": [{"path": "Arm", "property": "position", "keys": [[0, )" + std::to_string(from) +
           R"(, 0, 0], [)" + std::to_string(length) + ", " + std::to_string(to) + R"(, 0, 0]]}]})";
}

class StateMachines : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        t->addSubsystem(std::make_unique<anim::AnimationSystem>());
        t.write("clips", "Rest", slide("loop", 1, 0, 0));
        t.write("clips", "Raise", slide("clamp", 1, 0, 10));
        t.write("clips", "Hold", slide("loop", 1, 10, 10));
        t.write("clips", "Drop", slide("once", 0.5f, 10, 0));
        t.write("clips", "Blink", R"({"wrap": "loop", "length": 1, "events": [{"time": 0.25, "message": "ping"}],
            "curves": [{"path": "Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 4, 0]]}]})");
        t.write("controllers", "Arm", kController);
    }
    void scene(const char* controller = "Arm") {
        t.loadScene(std::string(R"({"objects": [{"name": "Figure", "components": [
            {"class": "AnimStateMachine", "controller": ")") + controller + R"("},
            {"class": "Probe", "label": "figure"}],
            "children": [{"name": "Arm", "position": [7, 7, 7]}]}]})");
    }
    AnimStateMachine& sm() { return *t->find("Figure")->getComponent<AnimStateMachine>(); }
    float armX() { return t->find("Figure/Arm")->localPosition().x; }
    bool in(const char* state) { return sm().currentStateHash(0) == stringToHash(std::string("Base Layer.") + state); }
    void seconds(double s) { t.frames(static_cast<int>(std::lround(s / kMachineDt)), kMachineDt); }
    TestRuntime t;
};

TEST_F(StateMachines, StartsInTheDefaultStateKnownByTheHashOfItsFullName) {
    scene();
    EXPECT_EQ(sm().currentStateName(), "idle");  // not the first state of the list
    EXPECT_EQ(sm().currentStateHash(0), stringToHash("Base Layer.idle"));
    EXPECT_EQ(sm().currentStateHash(), sm().currentStateHash(0));
    EXPECT_EQ(sm().currentStateHash(1), 0);  // no other layer
    EXPECT_FALSE(sm().inTransition());
    EXPECT_EQ(sm().nextStateHash(), 0);
    seconds(0.25);
    EXPECT_EQ(armX(), 0.0f);  // the idle clip's pose, not the rest position 7
}

TEST_F(StateMachines, AnotherLayerNameIsPartOfTheHash) {
    t.write("controllers", "Arms", R"({"layer": "Arms", "states": [{"name": "idle", "clip": "Rest"}]})");
    scene("Arms");
    EXPECT_EQ(sm().currentStateHash(0), stringToHash("Arms.idle"));
    EXPECT_NE(sm().currentStateHash(0), stringToHash("Base Layer.idle"));
}

TEST_F(StateMachines, ABooleanStartsATransitionThatBlendsOverItsDuration) {
    scene();
    seconds(0.5);
    sm().setBool("up", false);
    seconds(0.25);
    EXPECT_TRUE(in("idle"));
    EXPECT_FALSE(sm().getBool("up"));

    sm().setBool("up", true);
    EXPECT_TRUE(sm().getBool("up"));
    t.frames(1, kMachineDt);  // the blend starts in this frame
    // Until the blend ends the current state is still the source.
    EXPECT_TRUE(sm().inTransition());
    EXPECT_TRUE(in("idle"));
    EXPECT_EQ(sm().nextStateHash(), stringToHash("Base Layer.raise"));
    seconds(0.125);
    // Half way through the 0.25 s blend: idle (x = 0) and raise (x = 1.25 at
    // 0.125 s in) at equal weight.
    EXPECT_NEAR(armX(), 0.5f * 0 + 0.5f * 1.25f, 1e-4f);
    EXPECT_TRUE(in("idle"));
    EXPECT_TRUE(sm().inTransition());
    seconds(0.125);
    EXPECT_TRUE(in("raise"));
    EXPECT_FALSE(sm().inTransition());
    EXPECT_EQ(sm().nextStateHash(), 0);
    EXPECT_NEAR(armX(), 2.5f, 1e-4f);  // raise alone, 0.25 s in
}

TEST_F(StateMachines, AnExitTimeWithoutConditionLeavesWhenTheClipHasRunItsLength) {
    scene();
    sm().setBool("up", true);
    t.frames(1, kMachineDt);  // raise starts with the blend
    seconds(0.96875);
    EXPECT_TRUE(in("raise"));
    EXPECT_NEAR(sm().normalizedTime(), 0.96875f, 1e-4f);
    t.frames(1, kMachineDt);
    EXPECT_TRUE(in("hold"));
    // A blend of 0 s switches at once.
    EXPECT_FALSE(sm().inTransition());
    EXPECT_EQ(armX(), 10.0f);
}

TEST_F(StateMachines, EveryConditionMustHold) {
    scene();
    sm().setBool("up", true);
    seconds(1.5);
    ASSERT_TRUE(in("hold"));
    sm().setBool("down", true);  // "up" still true: hold -> drop waits
    seconds(0.5);
    EXPECT_TRUE(in("hold"));
    sm().setBool("up", false);
    seconds(0.125 + kMachineDt);
    EXPECT_TRUE(in("drop"));
}

TEST_F(StateMachines, AConditionThatComesTrueAfterTheExitTimeStillFires) {
    // drop -> empty needs "leave" and an exit time of 0.5; drop's clip plays
    // once and is over after 0.5 s, long before "leave" is set.
    scene();
    ASSERT_TRUE(sm().jumpTo("drop"));
    seconds(0.125);
    sm().setBool("leave", true);
    t.frames(1, kMachineDt);
    EXPECT_TRUE(in("drop"));  // not yet half way
    sm().setBool("leave", false);
    seconds(2);
    EXPECT_TRUE(in("drop"));
    EXPECT_GE(sm().normalizedTime(), 1.0f);  // the state's clock runs on past its clip
    sm().setBool("leave", true);
    t.frames(1, kMachineDt);
    EXPECT_TRUE(in("empty"));
    // A state without a clip holds the last pose.
    const float held = armX();
    seconds(0.5);
    EXPECT_EQ(armX(), held);
}

TEST_F(StateMachines, ALoopingStateLeavesOnlyAsItCrossesItsExitTime) {
    scene();
    sm().setBool("blink", true);
    t.frames(1, kMachineDt);
    ASSERT_TRUE(in("blink"));
    seconds(0.75 - kMachineDt);  // past 0.5 of the first pass, with "blink" still set
    EXPECT_TRUE(in("blink"));
    sm().setBool("blink", false);
    seconds(0.5);  // 1.25 s in: the exit time 0.5 of this pass is still ahead
    EXPECT_TRUE(in("blink"));
    seconds(0.25 + kMachineDt);  // crosses 1.5
    EXPECT_TRUE(in("idle"));
}

TEST_F(StateMachines, AnyStateTransitionsDoNotReenterTheirTarget) {
    scene();
    sm().setBool("up", true);
    seconds(1.5);
    ASSERT_TRUE(in("hold"));
    sm().setBool("up", false);
    sm().setBool("reset", true);
    t.frames(1, kMachineDt);
    EXPECT_TRUE(in("idle"));
    // With "reset" still set, idle is not restarted every frame.
    seconds(0.5);
    EXPECT_TRUE(in("idle"));
    EXPECT_NEAR(sm().normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(StateMachines, ClipEventsOfTheCurrentStateMessageTheObject) {
    scene();
    Probe& probe = *t->find("Figure")->getComponent<Probe>();
    sm().setBool("blink", true);
    seconds(0.125);
    EXPECT_EQ(probe.pings, 0);
    seconds(0.25);
    EXPECT_EQ(probe.pings, 1);
    seconds(1);
    EXPECT_EQ(probe.pings, 2);
}

TEST_F(StateMachines, DisabledOrAtTimeScaleZeroItStandsStill) {
    scene();
    sm().setBool("up", true);
    seconds(0.5);
    ASSERT_TRUE(in("raise"));
    const float x = armX();
    const float n = sm().normalizedTime();
    sm().setEnabled(false);
    sm().setBool("reset", true);  // parameters may still be set
    seconds(2);
    EXPECT_TRUE(in("raise"));
    EXPECT_EQ(armX(), x);
    EXPECT_EQ(sm().normalizedTime(), n);
    sm().setBool("reset", false);

    sm().setEnabled(true);
    t->time().timeScale = 0;
    seconds(2);
    EXPECT_TRUE(in("raise"));
    EXPECT_EQ(sm().normalizedTime(), n);

    t->time().timeScale = 1;
    seconds(1.5);
    EXPECT_TRUE(in("hold"));  // carries on where it stopped
}

TEST_F(StateMachines, UnknownParametersAndStatesAreIgnored) {
    scene();
    sm().setBool("nonsense", true);
    EXPECT_FALSE(sm().getBool("nonsense"));
    EXPECT_FALSE(sm().jumpTo("nowhere"));
    EXPECT_TRUE(in("idle"));
    EXPECT_TRUE(sm().jumpTo("hold"));
    EXPECT_TRUE(in("hold"));
}

TEST_F(StateMachines, AStateWhoseClipIsMissingStillRuns) {
    t.write("controllers", "Gap", R"({"parameters": {"go": false}, "states": [
        {"name": "a", "clip": "NoSuchClip"}, {"name": "b", "clip": "Hold"}],
        "transitions": [{"from": "a", "to": "b", "when": {"go": true}, "duration": 0}]})");
    scene("Gap");
    EXPECT_TRUE(in("a"));
    sm().setBool("go", true);
    t.frames(1, kMachineDt);
    EXPECT_TRUE(in("b"));
    EXPECT_EQ(armX(), 10.0f);
}

// The bow hand of the play scenes, from its real controller and clips.
TEST_F(StateMachines, TheBowHandGoesRoundItsCycle) {
    t.loadScene(R"({"objects": [{"name": "bowArr", "components": [
        {"class": "AnimStateMachine", "controller": "bowhand"}],
        "children": [{"name": "hand"}, {"name": "BowHolder"}, {"name": "arr"}]}]})");
    auto& hand = *t->find("bowArr")->getComponent<AnimStateMachine>();
    auto at = [&](const char* state) { return hand.currentStateHash(0) == stringToHash(std::string("Base Layer.") + state); };
    ASSERT_TRUE(at("ready"));
    hand.setBool("handUp", true);
    seconds(0.25);
    EXPECT_TRUE(at("drawing"));
    seconds(1);
    EXPECT_TRUE(at("bowShaking"));
    hand.setBool("handUp", false);
    hand.setBool("handDown", true);
    seconds(0.25);
    EXPECT_TRUE(at("handDownAnim"));
    hand.setBool("makeReady", true);
    seconds(0.25);
    EXPECT_TRUE(at("handDownAnim"));  // waits for "handDown" to clear
    hand.setBool("handDown", false);
    seconds(0.25);
    EXPECT_TRUE(at("takeArrow"));
    hand.setBool("makeReady", false);
    seconds(1);
    EXPECT_TRUE(at("ready"));

    // Letting an undrawn bow go returns to ready by itself.
    hand.setBool("handUp", true);
    seconds(0.125);
    ASSERT_TRUE(at("drawing"));
    hand.setBool("handUp", false);
    hand.setBool("wrongShoot", true);
    seconds(0.125);
    EXPECT_TRUE(at("letGo"));
    hand.setBool("wrongShoot", false);
    seconds(1);
    EXPECT_TRUE(at("ready"));
}

TEST(AnimControllerFiles, LoadErrorsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"([])", "(top)"},
        {R"({})", "states"},
        {R"({"states": []})", "states"},
        {R"({"layer": 3, "states": [{"name": "a"}]})", "layer"},
        {R"({"parameters": {"up": 1}, "states": [{"name": "a"}]})", "parameters.up"},
        {R"({"states": [{"clip": "x"}]})", "states[0].name"},
        {R"({"states": [{"name": "a"}, {"name": "a"}]})", "states[1].name"},
        {R"({"states": [{"name": "a", "clip": 5}]})", "states[0].clip"},
        {R"({"states": [{"name": "a", "speed": "fast"}]})", "states[0].speed"},
        {R"({"states": [{"name": "a"}], "defaultState": "b"})", "defaultState"},
        {R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "exitTime": 1}]})", "transitions[0].from"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
         "transitions[0].to"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "when": {"go": true}}]})",
         "transitions[0].when.go"},
        {R"({"parameters": {"go": false}, "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "when": {"go": 1}}]})",
         "transitions[0].when.go"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "exitTime": -1}]})",
         "transitions[0].exitTime"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "exitTime": 1, "duration": -0.5}]})",
         "transitions[0].duration"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "*", "to": "a"}]})", "transitions[0]"},
        {R"({"states": [)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // A runtime without the animation system reads the file every time.
        TestRuntime t;
        t.write("controllers", "Broken", c.json);
        try {
            anim::findController(t.rt(), "Broken");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("controllers/Broken.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << c.json << "\n -> " << what;
        }
    }
}

TEST(AnimControllerFiles, AMissingControllerIsNamedAndTheMachineStaysInert) {
    TestRuntime t;
    try {
        anim::findController(t.rt(), "Nowhere");
        ADD_FAILURE();
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("controllers/Nowhere.json"), std::string::npos) << e.what();
    }
    t->addSubsystem(std::make_unique<anim::AnimationSystem>());
    t.loadScene(R"({"objects": [{"name": "F", "components": [{"class": "AnimStateMachine", "controller": "Nowhere"}]}]})");
    auto* m = t->find("F")->getComponent<AnimStateMachine>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->definition(), nullptr);
    EXPECT_EQ(m->currentStateHash(0), 0);
    m->setBool("x", true);
    t.frames(10);
}

}  // namespace
}  // namespace fl::test
