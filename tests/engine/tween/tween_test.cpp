// The tween facility on scene objects and screen images: arguments,
// timing, completion, time scale, lifetime and competing requests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScreenImage.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

// Every wait in these tests is a whole number of these steps, so the summed time lands exactly on
// 0.25, 0.5 or 1 s and a tween's end falls on a frame, not just beside one.
constexpr double kTweenDt = 0.125;  // exact in binary: eight frames a second

// Starting values matter to the sums below: Cube begins at (1, 2, 3), Panel's image at viewport
// (0.2, 0.3) with alpha 0.5. All three objects carry a Probe, which counts the "ping" completions.
constexpr const char* kScene = R"({"objects": [
    {"name": "Cube", "position": [1, 2, 3], "components": [{"class": "Probe", "label": "cube"}]},
    {"name": "Listener", "components": [{"class": "Probe", "label": "listener"}]},
    {"name": "Panel", "components": [
        {"class": "ScreenImage", "position": [0.2, 0.3, 1], "inset": [0, 0, 100, 50], "color": [0.5, 0.5, 0.5, 0.5]},
        {"class": "Probe", "label": "panel"}]}
]})";

class Tweens : public ::testing::Test {
protected:
    // The journal is reached through a free function, not through t, so it is emptied here before
    // each test.
    void SetUp() override {
        journal().clear();
        t->addSubsystem(std::make_unique<tween::TweenSystem>());
        t.loadScene(kScene);
    }
    // Dereferences the lookup unchecked, so the name must belong to a live object. After a
    // destroy, ask t->find directly, as EndsWithItsObjectWithoutCompletion does.
    SceneObject& obj(const char* name) { return *t->find(name); }
    ScreenImage& panel() { return *obj("Panel").getComponent<ScreenImage>(); }
    int pings(const char* name) { return obj(name).getComponent<Probe>()->pings; }
    // Rounds to the nearest whole frame: 0.75 s gives 6 frames. Keep the argument a multiple of
    // 0.125, or the time run differs from the time asked for.
    void seconds(double s) { t.frames(static_cast<int>(std::lround(s / kTweenDt)), kTweenDt); }
    TestRuntime t;
};

TEST_F(Tweens, MoveReachesTheTargetExactlyAndLeavesAxesNotGiven) {
    // Easetype 21 is the linear curve, so the half-way value can be worked out by hand: 1 + (5 -
    // 1) * 0.5 = 3.
    tween::move(obj("Cube"), {{"x", 5}, {"time", 1}, {"easetype", 21}});
    seconds(0.5);
    EXPECT_NEAR(obj("Cube").position().x, 3.0f, 1e-5f);  // linear: half way
    seconds(0.5);
    // Compared exactly, not nearly: the last frame has to write the target itself, without a
    // rounding rest from the interpolation.
    EXPECT_EQ(obj("Cube").position(), Vec3(5, 2, 3));
    EXPECT_EQ(tween::count(obj("Cube")), 0);
    // Further frames after the end show that a finished tween no longer writes to the object.
    seconds(0.5);
    EXPECT_EQ(obj("Cube").position(), Vec3(5, 2, 3));
}

TEST_F(Tweens, CurveArgumentAndItsFallbacks) {
    // The expected fractions come from the ease function itself, so the cases check which curve is
    // picked and not its shape. An absent or unusable easetype falls back to easeOutExpo.
    const float expo = tween::ease(tween::Ease::easeOutExpo, 0.5f);
    const float quad = tween::ease(tween::Ease::easeInQuad, 0.5f);
    struct Case {
        const char* what;
        tween::Args extra;
        float fraction;
    } cases[] = {
        {"no curve", {}, expo},
        {"bounce is no curve", {{"easetype", "bounce"}}, expo},
        {"a pair named like a curve is an unknown argument", {{"easeInQuad", "spring"}}, expo},
        {"number 21", {{"easetype", 21}}, 0.5f},
        {"number out of range", {{"easetype", 99}}, expo},
        {"name in another case", {{"EaseType", "EASEINQUAD"}}, quad},
    };
    for (auto& c : cases) {
        // Each case starts again from x = 0, so the half-way position is simply 10 times the
        // curve's fraction. The previous tween has run its full second by then and cannot
        // interfere.
        obj("Cube").setPosition({0, 0, 0});
        tween::Args args = c.extra;
        args.add("x", 10).add("time", 1);
        tween::move(obj("Cube"), args);
        seconds(0.5);
        EXPECT_NEAR(obj("Cube").position().x, 10 * c.fraction, 1e-4f) << c.what;
        seconds(0.5);
        // Whatever the curve, the end is exactly the target.
        EXPECT_EQ(obj("Cube").position().x, 10.0f) << c.what;
    }
}

TEST_F(Tweens, ArgumentNamesIgnoreCaseAndNumbersOfAnyTypeWork) {
    // The numbers are deliberately a double, a float, a long and an unsigned. With 1 s of delay
    // and 2 s of run, the checks fall at the end of the delay, at half way (1 + 8 * 0.5 = 5) and
    // at the end.
    tween::move(obj("Cube"), {{"X", 9.0}, {"TIME", 2.0f}, {"Delay", 1L}, {"EASETYPE", 21u}, {"OnComplete", "ping"},
                              {"nonsense", "ignored"}});
    seconds(1);
    EXPECT_EQ(obj("Cube").position().x, 1.0f);  // still waiting
    seconds(1);
    EXPECT_NEAR(obj("Cube").position().x, 5.0f, 1e-5f);  // half of 2 s, linear
    EXPECT_EQ(pings("Cube"), 0);
    seconds(1);
    EXPECT_EQ(obj("Cube").position().x, 9.0f);
    EXPECT_EQ(pings("Cube"), 1);
}

TEST_F(Tweens, CompletionIsCalledOnceOnItsTarget) {
    // The three requests cover the three ways to choose who is told: an object pointer, nothing at
    // all, and an object's name.
    tween::move(obj("Cube"), {{"y", 4}, {"time", 0.5}, {"onComplete", "ping"}, {"onCompleteTarget", &obj("Listener")}});
    tween::move(obj("Panel"), {{"x", 0.9}, {"time", 0.5}, {"oncomplete", "ping"}});
    tween::fade(obj("Panel"), {{"alpha", 0}, {"time", 0.25}, {"oncomplete", "ping"}, {"oncompletetarget", "Listener"}});
    // Runs far past the longest tween (0.5 s), so a completion sent more than once would show up
    // in the counts.
    seconds(2);
    EXPECT_EQ(pings("Cube"), 0);
    EXPECT_EQ(pings("Listener"), 2);  // the object given, and the one named
    EXPECT_EQ(pings("Panel"), 1);     // default: the tweened object itself
}

// Parses each request twice, once from a Def and once from named arguments, and compares the
// results field by field. A new request field needs a comparison here and a value in the "every
// field" case.
TEST_F(Tweens, DefinitionMeansWhatTheNamedArgumentsMean) {
    using tween::Kind;
    struct Case {
        const char* what;
        Kind kind;
        tween::Def def;
        tween::Args args;
    };
    SceneObject* listener = &obj("Listener");
    const std::vector<Case> cases = {
        {"defaults", Kind::Move, tween::Def{}, {}},
        {"one axis", Kind::Move, tween::Def{.y = 4}, {{"y", 4}}},
        {"every field", Kind::Rotate,
         tween::Def{.x = 1, .z = -3, .time = 0.5f, .delay = 0.25f, .ease = tween::Ease::linear, .local = true,
          .onComplete = "ping", .onCompleteTarget = listener},
         {{"x", 1}, {"z", -3}, {"time", 0.5}, {"delay", 0.25}, {"easetype", "linear"}, {"islocal", 1},
          {"onComplete", "ping"}, {"onCompleteTarget", listener}}},
        {"fade", Kind::Fade, tween::Def{.alpha = 0.3f, .time = 2}, {{"alpha", 0.3}, {"time", 2}}},
        {"negative times clamp", Kind::Scale, tween::Def{.x = 2, .time = -1, .delay = -1}, {{"x", 2}, {"time", -1}, {"delay", -1}}},
    };
    for (const Case& c : cases) {
        const tween::Request a = tween::parse(c.kind, c.def), b = tween::parse(c.kind, c.args);
        for (int i = 0; i < 3; ++i) {
            // The has flag is compared beside the value, so an axis left out cannot pass for one
            // given as 0.
            EXPECT_EQ(a.has[i], b.has[i]) << c.what << " axis " << i;
            EXPECT_FLOAT_EQ(a.target[i], b.target[i]) << c.what << " axis " << i;
        }
        EXPECT_FLOAT_EQ(a.time, b.time) << c.what;
        EXPECT_FLOAT_EQ(a.delay, b.delay) << c.what;
        EXPECT_EQ(a.ease, b.ease) << c.what;
        EXPECT_EQ(a.local, b.local) << c.what;
        EXPECT_EQ(a.onComplete, b.onComplete) << c.what;
        // Whether a target was given is compared apart from the pointer, because a null pointer
        // alone does not tell "none given" from "given, but null".
        EXPECT_EQ(a.completeTargetGiven, b.completeTargetGiven) << c.what;
        EXPECT_EQ(a.completeTarget.get(), b.completeTarget.get()) << c.what;
    }
    // And it runs: the definition form moves and completes like the named one.
    tween::move(&obj("Cube"), {.y = 4, .time = 0.5f, .onComplete = "ping", .onCompleteTarget = listener});
    seconds(1);
    EXPECT_FLOAT_EQ(obj("Cube").position().y, 4.0f);
    EXPECT_EQ(pings("Listener"), 1);
}

TEST_F(Tweens, TimeScaleZeroFreezesDelayAndProgress) {
    // The run is frozen twice, first inside the delay and then inside the movement. x goes from 1
    // to 3, so half way is 2.
    tween::move(obj("Cube"), {{"x", 3}, {"time", 1}, {"delay", 0.5}, {"easetype", "linear"}, {"onComplete", "ping"}});
    seconds(0.25);
    t->time().timeScale = 0;
    // Frames keep running at time scale 0. Five seconds would be enough to finish both delay and
    // movement if either were counted in real time.
    seconds(5);
    EXPECT_EQ(obj("Cube").position().x, 1.0f);
    t->time().timeScale = 1;
    seconds(0.75);  // the delay ends after 0.25 s more, then half the run
    EXPECT_NEAR(obj("Cube").position().x, 2.0f, 1e-5f);
    t->time().timeScale = 0;
    seconds(5);
    EXPECT_NEAR(obj("Cube").position().x, 2.0f, 1e-5f);
    EXPECT_EQ(pings("Cube"), 0);
    t->time().timeScale = 1;
    // Only the second half of the run is left, so the two freezes together have cost no progress
    // and added none.
    seconds(0.5);
    EXPECT_EQ(obj("Cube").position().x, 3.0f);
    EXPECT_EQ(pings("Cube"), 1);
}

TEST_F(Tweens, StartsFromTheValueWhenItsDelayEnds) {
    tween::move(obj("Cube"), {{"x", 10}, {"time", 1}, {"delay", 1}, {"easetype", 21}});
    seconds(0.5);
    obj("Cube").setPosition({6, 2, 3});  // moved by someone else while waiting
    // One second covers the remaining 0.5 s of delay and half of the run. From 6 to 10 the middle
    // is 8; had the start been read at the request, it would be 5.5.
    seconds(1);
    EXPECT_NEAR(obj("Cube").position().x, 8.0f, 1e-5f);
}

TEST_F(Tweens, EndsWithItsObjectWithoutCompletion) {
    // The completion goes to Listener, which survives, so a call made after Cube is gone would
    // still be counted.
    tween::move(obj("Cube"), {{"x", 10}, {"time", 1}, {"onComplete", "ping"}, {"onCompleteTarget", &obj("Listener")}});
    seconds(0.5);
    t->destroy(&obj("Cube"));
    seconds(2);
    EXPECT_EQ(t->find("Cube"), nullptr);
    EXPECT_EQ(pings("Listener"), 0);
    // The system must also drop its entry, not just skip the completion.
    EXPECT_EQ(t->subsystem<tween::TweenSystem>()->size(), 0u);
}

TEST_F(Tweens, ScreenImageMovesInViewportUnitsFadesItsTintAndScales) {
    tween::move(obj("Panel"), {{"x", 0.6}, {"time", 1}, {"easetype", 21}});
    tween::fade(obj("Panel"), {{"alpha", 0.1}, {"time", 1}, {"easetype", 21}});
    tween::scale(obj("Panel"), {{"x", 0.2}, {"y", 0.4}, {"time", 1}, {"easetype", 21}});
    seconds(0.5);
    // Linear half-way values: x from 0.2 to 0.6 gives 0.4, alpha from 0.5 to 0.1 gives 0.3. The
    // scene sets no image scale; it starts at 0, so y reaches 0.2 on its way to 0.4.
    EXPECT_NEAR(panel().position.x, 0.4f, 1e-5f);
    EXPECT_NEAR(panel().color.w, 0.3f, 1e-5f);
    EXPECT_NEAR(panel().scale.y, 0.2f, 1e-5f);
    seconds(0.5);
    EXPECT_EQ(panel().position, Vec3(0.6f, 0.3f, 1));
    EXPECT_EQ(panel().color, Vec4(0.5f, 0.5f, 0.5f, 0.1f));  // only the alpha
    EXPECT_EQ(panel().scale, Vec2(0.2f, 0.4f));
    // The screen rectangle follows the viewport position.
    EXPECT_EQ(panel().screenRect(1000, 500), (Rect{600, 150, 100, 50}));
    // The object carrying the image is not moved or scaled.
    EXPECT_EQ(obj("Panel").position(), Vec3(0, 0, 0));
    // On an object with a ScreenImage, move and scale act on the image's own fields, so the
    // object's transform keeps its defaults.
    EXPECT_EQ(obj("Panel").localScale(), Vec3(1, 1, 1));
}

TEST_F(Tweens, ObjectScaleAndRotationTurnTheShortWay) {
    // No easetype here, so the default curve applies and only the end value is checked.
    tween::scale(obj("Cube"), {{"x", 3}, {"y", 2}, {"z", 0.5}, {"time", 0.5}});
    tween::rotate(obj("Cube"), {{"x", -80}, {"time", 1}, {"easetype", "linear"}, {"onComplete", "ping"}});
    seconds(0.5);
    EXPECT_EQ(obj("Cube").localScale(), Vec3(3, 2, 0.5f));
    const Vec3 halfway = obj("Cube").eulerAngles();
    // Angles are set as given but read back in one turn, so a negative target such as -80 is
    // compared as 280.
    EXPECT_NEAR(halfway.x, 320.0f, 1e-3f);  // -40, read back in [0, 360)
    seconds(0.5);
    EXPECT_NEAR(obj("Cube").eulerAngles().x, 280.0f, 1e-3f);
    // From -80 to +80 passes through 0, not round the back.
    tween::rotate(obj("Cube"), {{"x", 80}, {"time", 1}, {"easetype", 21}});
    seconds(0.5);
    // The start reads back as 280, so mixing the plain numbers 280 and 80 would give 180 at half
    // way, the long way round.
    const Vec3 e = obj("Cube").eulerAngles();
    // Near 0 the angle may read as 359.9995 or 0.0005. Shifting by 180 around fmod brings both
    // close to 0: 539.9995 becomes 179.9995, then -0.0005.
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.y + 180, 360) - 180, 0.0f, 1e-3f);
    seconds(0.5);
    EXPECT_NEAR(obj("Cube").eulerAngles().x, 80.0f, 1e-3f);
    // Still 1, because the second rotation names no completion.
    EXPECT_EQ(pings("Cube"), 1);
}

TEST_F(Tweens, ZeroTimeLandsInTheFirstFrame) {
    tween::move(obj("Cube"), {{"z", -4}, {"time", 0}, {"onComplete", "ping"}});
    // A time of 0 leaves no fraction to step through: a single frame must both place the object
    // and send the completion.
    t.frames(1, kTweenDt);
    EXPECT_EQ(obj("Cube").position().z, -4.0f);
    EXPECT_EQ(pings("Cube"), 1);
}

// A page hidden while its show tween still runs must end hidden.
TEST_F(Tweens, TheLastRequestOfAPropertyWins) {
    tween::move(obj("Panel"), {{"x", 0.5}, {"time", 1}, {"easetype", 21}, {"onComplete", "ping"}});
    seconds(0.5);
    // The delay keeps the hide waiting for 0.25 s, and a waiting request does not yet stop the one
    // that is running.
    tween::move(obj("Panel"), {{"x", 1.5}, {"time", 0.5}, {"delay", 0.25}, {"easetype", 21}});
    seconds(0.25);
    // The show kept running until the hide began.
    EXPECT_NEAR(panel().position.x, 0.425f, 1e-5f);
    // The show reached 0.2 + 0.3 * 0.75 = 0.425 when the hide took over. The hide needs 0.5 s from
    // there, so 1 s covers it.
    seconds(1);
    EXPECT_EQ(panel().position.x, 1.5f);
    EXPECT_EQ(pings("Panel"), 0);  // the replaced show never completes

    // An earlier request that is still waiting never overrides a later one.
    tween::move(obj("Panel"), {{"x", 0.0}, {"time", 0.25}, {"delay", 1}});
    // This one is over after 0.25 s, long before the first would begin at 1 s. If the first were
    // still queued, x would end at 0, so the later request has to cancel it outright.
    tween::move(obj("Panel"), {{"x", 0.75}, {"time", 0.25}});
    seconds(2);
    EXPECT_EQ(panel().position.x, 0.75f);
    EXPECT_EQ(tween::count(obj("Panel")), 0);
}

TEST_F(Tweens, DifferentAxesAndPropertiesRunSideBySide) {
    // Both moves touch the same image but not the same axis, so neither replaces the other.
    // Replacement goes by axis and property, not by object.
    tween::move(obj("Panel"), {{"x", 0.9}, {"time", 1}, {"onComplete", "ping"}});
    tween::move(obj("Panel"), {{"y", 0.1}, {"time", 0.5}, {"onComplete", "ping"}});
    tween::fade(obj("Panel"), {{"alpha", 1}, {"time", 0.5}, {"onComplete", "ping"}});
    seconds(1);
    EXPECT_EQ(panel().position, Vec3(0.9f, 0.1f, 1));
    EXPECT_EQ(panel().color.w, 1.0f);
    EXPECT_EQ(pings("Panel"), 3);
}

TEST_F(Tweens, WithoutTheSystemARequestIsDropped) {
    // A separate runtime, because the fixture's own already has the tween system.
    TestRuntime bare;
    bare.loadScene(R"({"objects": [{"name": "A"}]})");
    tween::move(bare->find("A"), {{"x", 1}});
    // Without the system nothing keeps the request, so A stays at 0 instead of reaching 1.
    bare.frames(100);
    EXPECT_EQ(bare->find("A")->position().x, 0.0f);
    tween::move(static_cast<SceneObject*>(nullptr), {{"x", 1}});  // a missing object is no error
}

}  // namespace
}  // namespace fl::test
