// Easing curves: numbering, names, endpoints and known values.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Easing.h"

namespace fl::tween {
namespace {

// The numbering scenes rely on (linear is 21).
const char* const kNumbered[] = {
    "easeInQuad",    "easeOutQuad",     "easeInOutQuad",  "easeInCubic",   "easeOutCubic",   "easeInOutCubic",
    "easeInQuart",   "easeOutQuart",    "easeInOutQuart", "easeInQuint",   "easeOutQuint",   "easeInOutQuint",
    "easeInSine",    "easeOutSine",     "easeInOutSine",  "easeInExpo",    "easeOutExpo",    "easeInOutExpo",
    "easeInCirc",    "easeOutCirc",     "easeInOutCirc",  "linear",        "spring",         "easeInBounce",
    "easeOutBounce", "easeInOutBounce", "easeInBack",     "easeOutBack",   "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

// kNumbered is the yardstick here: each number must give the same curve as the name stored at that
// index. The table holds 33 names, so kEaseCount may not grow past that without a new entry, or
// the loops in these tests would read beyond its end.
TEST(TweenEasing, NumbersAndNamesNameTheSameCurves) {
    for (int n = 0; n < kEaseCount; ++n) {
        auto byNumber = easeFromNumber(n);
        auto byName = easeFromName(kNumbered[n]);
        // Both lookups can come back empty, and the lines below dereference them, so this has to
        // be an ASSERT that ends the test rather than an EXPECT that carries on.
        ASSERT_TRUE(byNumber && byName) << n;
        EXPECT_EQ(*byNumber, *byName) << kNumbered[n];
    }
    EXPECT_EQ(easeFromNumber(21), Ease::linear);
    EXPECT_FALSE(easeFromNumber(-1));
    // The last valid number is 32 (punch), so 33 is the first one past the end, just as -1 is the
    // first one before the start.
    EXPECT_FALSE(easeFromNumber(33));
    EXPECT_FALSE(easeFromName("bounce"));  // not a curve name: callers fall back to easeOutExpo
    EXPECT_FALSE(easeFromName(""));
    EXPECT_EQ(easeFromName("EASEINBACK"), Ease::easeInBack);
    EXPECT_EQ(kDefaultEase, Ease::easeOutExpo);
}

TEST(TweenEasing, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
    for (int n = 0; n < kEaseCount; ++n) {
        const Ease e = static_cast<Ease>(n);
        // The ends are compared exactly, without a tolerance, for spring, elastic and punch too. A
        // tween that finishes on ease(e, 1) can then land on its target with no rounding left
        // over.
        EXPECT_EQ(ease(e, 0.0f), 0.0f) << kNumbered[n];
        EXPECT_EQ(ease(e, 1.0f), 1.0f) << kNumbered[n];
        // Continuous into the ends: no jump in the last or first step.
        EXPECT_NEAR(ease(e, 0.999f), 1.0f, 0.05f) << kNumbered[n];
        // The tolerance is wide for a step of 0.001 because the circular curves are vertical at
        // one end: easeOutCirc at 0.001 is sqrt(1 - 0.999 * 0.999), about 0.0447, which only just
        // fits within 0.05.
        EXPECT_NEAR(ease(e, 0.001f), 0.0f, 0.05f) << kNumbered[n];
    }
}

// The expected values follow from the usual formulas. For example, easeInExpo at 0.5 is 2^(10 *
// (0.5 - 1)) = 2^-5 = 0.03125, and easeInOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375.
TEST(TweenEasing, KnownMidpoints) {
    struct Case {
        Ease e;
        float t, expected;
    } cases[] = {
        {Ease::linear, 0.5f, 0.5f},          {Ease::linear, 0.25f, 0.25f},
        {Ease::easeInQuad, 0.5f, 0.25f},     {Ease::easeOutQuad, 0.5f, 0.75f},
        {Ease::easeInCubic, 0.5f, 0.125f},   {Ease::easeOutCubic, 0.5f, 0.875f},
        {Ease::easeInQuart, 0.5f, 0.0625f},  {Ease::easeOutQuart, 0.5f, 0.9375f},
        {Ease::easeInQuint, 0.5f, 0.03125f}, {Ease::easeOutQuint, 0.5f, 0.96875f},
        {Ease::easeInSine, 0.5f, 1 - std::sqrt(0.5f)}, {Ease::easeOutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::easeInExpo, 0.5f, 0.03125f},  {Ease::easeOutExpo, 0.5f, 0.96875f},
        {Ease::easeInCirc, 0.5f, 1 - std::sqrt(0.75f)}, {Ease::easeOutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::easeOutBounce, 0.5f, 0.765625f}, {Ease::easeInBounce, 0.5f, 0.234375f},
        {Ease::easeInQuad, 0.25f, 0.0625f},  {Ease::easeInOutQuad, 0.25f, 0.125f},
        {Ease::easeInOutCubic, 0.75f, 0.9375f},
        // Back dips about 8.8% below the start at half way.
        {Ease::easeInBack, 0.5f, -0.0876975f}, {Ease::easeOutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f) << easeName(c.e) << " at " << c.t;
    // An in-out curve joins two half-size curves at its centre, so whatever its shape it must pass
    // through (0.5, 0.5).
    for (Ease e : {Ease::easeInOutQuad, Ease::easeInOutCubic, Ease::easeInOutQuart, Ease::easeInOutQuint,
                   Ease::easeInOutSine, Ease::easeInOutExpo, Ease::easeInOutCirc, Ease::easeInOutBounce,
                   Ease::easeInOutBack, Ease::easeInOutElastic})
        EXPECT_NEAR(ease(e, 0.5f), 0.5f, 1e-5f) << easeName(e);
}

// Turning an in curve half a circle about the centre gives its out curve: out(t) = 1 - in(1 - t).
// With the quad pair at t = 0.25, that is 1 - 0.75^2 = 0.4375. Linear, spring and punch have no
// such partner and are left out.
TEST(TweenEasing, OutCurvesMirrorTheirInCurves) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::easeInQuad, Ease::easeOutQuad},     {Ease::easeInCubic, Ease::easeOutCubic},
        {Ease::easeInQuart, Ease::easeOutQuart},   {Ease::easeInQuint, Ease::easeOutQuint},
        {Ease::easeInSine, Ease::easeOutSine},     {Ease::easeInExpo, Ease::easeOutExpo},
        {Ease::easeInCirc, Ease::easeOutCirc},     {Ease::easeInBounce, Ease::easeOutBounce},
        {Ease::easeInBack, Ease::easeOutBack},     {Ease::easeInElastic, Ease::easeOutElastic},
    };
    for (auto [in, out] : pairs)
        for (float t = 0.05f; t < 1; t += 0.1f)
            EXPECT_NEAR(ease(out, t), 1 - ease(in, 1 - t), 2e-4f) << easeName(out) << " at " << t;
}

TEST(TweenEasing, SpringOvershootsThenSettlesAndElasticAndPunchSwing) {
    // Samples 999 interior points and returns the lowest and highest value. Both start at 0, so lo
    // is negative only if the curve really dips below its start.
    auto range = [](Ease e) {
        float lo = 0, hi = 0;
        for (int i = 1; i < 1000; ++i) {
            const float v = ease(e, static_cast<float>(i) / 1000);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_GT(range(Ease::spring).second, 1.05f);
    EXPECT_GT(range(Ease::easeOutElastic).second, 1.05f);
    EXPECT_LT(range(Ease::easeInElastic).first, -0.05f);
    // Punch jolts ahead of the straight path and swings back behind it.
    bool ahead = false, behind = false;
    // Each flag collects over all samples, since no single t can be both ahead of and behind the
    // straight line by more than 0.1.
    for (float t = 0.01f; t < 1; t += 0.01f) {
        ahead |= ease(Ease::punch, t) > t + 0.1f;
        behind |= ease(Ease::punch, t) < t - 0.1f;
    }
    EXPECT_TRUE(ahead && behind);
    // Linear and the polynomial curves never leave [0, 1].
    for (Ease e : {Ease::linear, Ease::easeInOutQuad, Ease::easeInQuint, Ease::easeOutExpo}) {
        auto [lo, hi] = range(e);
        EXPECT_GE(lo, 0.0f) << easeName(e);
        EXPECT_LE(hi, 1.0f) << easeName(e);
    }
}

}  // namespace
}  // namespace fl::tween
