// Named messages, timed calls and step routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/OpName.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

// Target holds two Probes with a ProbeEarly between them. ProbeEarly has no ping, so a message to
// Target is answered by two of its three components.
constexpr const char* kTwoProbes = R"({"objects": [
    {"name": "Target", "tag": "GameManager", "components": [
        {"class": "Probe", "label": "one"}, {"class": "ProbeEarly", "label": "early"}, {"class": "Probe", "label": "two"}]},
    {"name": "Other", "components": [{"class": "Probe", "label": "other"}]}
]})";

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        t.loadScene(kTwoProbes);
    }
    // The index counts Probes only, so 1 on Target is "two", not "early". It is not checked, and
    // the reference lasts no longer than the component's scene.
    Probe& probe(const char* object, int index = 0) { return *t->find(object)->getComponents<Probe>()[index]; }
    TestRuntime t;
};

TEST_F(Messages, ReachEveryComponentThatHasTheOperationAndIgnoreUnknownNames) {
    // The result is the number of components that answered, not of objects reached.
    EXPECT_EQ(t->sendMessage("Target", "ping"), 2);
    EXPECT_EQ(probe("Target", 0).pings, 1);
    EXPECT_EQ(probe("Target", 1).pings, 1);
    EXPECT_EQ(probe("Other").pings, 0);
    EXPECT_EQ(t->sendMessageToTag("GameManager", "ping"), 2);
    EXPECT_EQ(probe("Target").pings, 2);
    // Unknown operation, unknown object, unknown tag: nothing happens.
    EXPECT_EQ(t->sendMessage("Target", "nosuchop"), 0);
    EXPECT_EQ(t->sendMessage("Nobody", "ping"), 0);
    EXPECT_EQ(t->sendMessageToTag("NoTag", "ping"), 0);
    EXPECT_EQ(probe("Target").pings, 2);
}

TEST_F(Messages, TimedCallFiresOnceAfterItsDelayInScaledTime) {
    Probe& p = probe("Other");
    p.invoke("ping", 0.5f);
    // 29 frames make 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    t.frames(29);
    EXPECT_EQ(p.pings, 0);
    EXPECT_TRUE(p.isInvoking("ping"));
    t.frames(1);
    EXPECT_EQ(p.pings, 1);
    t.frames(60);
    EXPECT_EQ(p.pings, 1);
    EXPECT_FALSE(p.isInvoking("ping"));
}

TEST_F(Messages, RepeatingCallsAndCancel) {
    Probe& p = probe("Other");
    // The first number is the delay, the second the interval. A fifth call would be due at 1.1 s,
    // past the 60 frames run here.
    p.invokeRepeating("ping", 0.1f, 0.25f);
    t.frames(60);  // fires at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(p.pings, 4);
    p.cancelInvoke("ping");
    t.frames(60);
    EXPECT_EQ(p.pings, 4);
}

TEST_F(Messages, TimeScaleZeroFreezesTimedCallsAndRoutines) {
    Probe& p = probe("Other");
    p.invoke("ping", 0.1f);
    p.startRoutine("steps");  // runs its first step at once
    EXPECT_EQ(p.routineSteps, 1);
    t->time().timeScale = 0;
    t.frames(300);
    EXPECT_EQ(p.pings, 0);
    EXPECT_EQ(p.routineSteps, 1);
    EXPECT_DOUBLE_EQ(t->time().time, 0.0);
    t->time().timeScale = 1;
    t.frames(30);  // 0.5 s: call due at 0.1, routine wakes at 0.5
    EXPECT_EQ(p.pings, 1);
    EXPECT_EQ(p.routineSteps, 2);
}

TEST_F(Messages, RoutineWaitsInSecondsAndFrames) {
    struct Local {
        // The coroutine keeps the reference, not a copy of the number, so n must outlive the
        // routine.
        static Routine counting(int& n) {
            ++n;
            co_await waitFrames(3);
            ++n;
            co_await waitSeconds(1.0);
            ++n;
        }
    };
    int n = 0;
    Probe& p = probe("Other");
    p.startRoutine(Local::counting(n));
    EXPECT_EQ(n, 1);
    // The first step ran inside startRoutine, and the wait of three frames ends in the third frame
    // after it.
    t.frames(2);
    EXPECT_EQ(n, 1);
    t.frames(1);
    EXPECT_EQ(n, 2);
    // The second wait counts from the frame that ended the first: 59 frames fall short of 1 s and
    // the 60th completes it.
    t.frames(59);
    EXPECT_EQ(n, 2);
    t.frames(1);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(t->scheduler().runningRoutines(), 0u);
}

TEST_F(Messages, CallsAndRoutinesAreDroppedWithTheirSceneAndComponent) {
    t.writeScene("Next", R"({"objects": []})");
    Probe& p = probe("Other");
    p.invoke("ping", 1);
    p.startRoutine("steps");
    probe("Target").invokeRepeating("ping", 0, 0.1f);
    // Two timed calls are pending as well, but they are counted apart from routines.
    EXPECT_EQ(t->scheduler().runningRoutines(), 1u);
    t->loadScene("Next");
    t.frames(1);
    EXPECT_EQ(t->scheduler().pendingCalls(), 0u);
    EXPECT_EQ(t->scheduler().runningRoutines(), 0u);
    // Two seconds, well past the 1 s delay of the first call, so one left behind would have come
    // due.
    t.frames(120);  // nothing left to fire at a dead component
}

TEST_F(Messages, DeactivatingAnObjectEndsItsRoutinesButNotItsTimedCalls) {
    Probe& p = probe("Other");
    p.startRoutine("steps");
    p.invoke("ping", 0.2f);
    t->find("Other")->setActive(false);
    // One second covers both the routine's wait of 0.5 s and the call's 0.2 s, so a routine still
    // alive would have taken its second step.
    t.frames(60);
    EXPECT_EQ(p.routineSteps, 1);
    EXPECT_EQ(p.pings, 1);
}

TEST_F(Messages, ARoutineMayStopItselfAndAnotherMidStep) {
    struct Local {
        static Routine stopper(Component& c, int& n) {
            ++n;
            co_await waitFrames(1);
            ++n;
            // The running step is not cut off here; it goes on to the next co_await and is never
            // resumed from there.
            c.stopAllRoutines();  // includes this one
            co_await waitFrames(1);
            ++n;  // never reached
        }
    };
    int n = 0;
    Probe& p = probe("Other");
    p.startRoutine("steps");
    p.startRoutine(Local::stopper(p, n));
    // Five frames are under 0.1 s, far less than the 0.5 s that "steps" waits, so only the stop
    // can have ended it.
    t.frames(5);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t->scheduler().runningRoutines(), 0u);
}

// Under strict checks a fault inside a step routine reaches the frame that
// ran it, so the test that caused it fails instead of a log line passing.
TEST_F(Messages, AFaultInARoutineFailsTheFrameUnderStrictChecks) {
    // Without strict checks the empty handle would give null and the increment below would write
    // through it, so the test must not go on.
    ASSERT_TRUE(strictChecks());
    struct Local {
        static Routine stale(int& steps) {
            ++steps;
            co_await waitFrames(1);
            Handle<Probe> gone;
            ++steps;
            gone->pings++;  // reached through an empty handle
        }
    };
    int steps = 0;
    probe("Other").startRoutine(Local::stale(steps));
    EXPECT_EQ(steps, 1);
    EXPECT_THROW(t.frames(1), std::logic_error);
    // The count shows that the routine did resume and got as far as the line before the fault.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(t->scheduler().runningRoutines(), 0u) << "the faulty routine is gone";
    EXPECT_NO_THROW(t.frames(2)) << "and the frames after it run";
}

TEST(OpNames, EveryNameTheGameCallsIsAnOperationAndATypoIsCaught) {
    // The game's own names: all answered (a runtime would not start otherwise).
    const auto& names = declaredOpNames();
    // One known name proves that the list is filled; the two checks below would also pass on an
    // empty one.
    EXPECT_NE(std::find(names.begin(), names.end(), "LevelFail"), names.end());
    EXPECT_NO_THROW(checkDeclaredOpNames());
    EXPECT_TRUE(unanswered(names).empty());
    // A misspelt one is named.
    EXPECT_EQ(unanswered({"LevelFail", "LevelFial", "ping"}), (std::vector<std::string>{"LevelFial"}));
}

}  // namespace
}  // namespace fl::test
