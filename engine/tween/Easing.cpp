/*
 * Turns tween progress into a curve value and converts between curves, their names and their
 * numbers. ease() answers both ends itself and leaves the progress between them to evaluate(),
 * which picks one closed formula per curve. An Ease's integer value is also its index in the name
 * table, so the lookups in both directions work only while the table and the enum keep the same
 * order. No state is kept between calls.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>

#include "engine/core/Strings.h"

namespace fl::tween {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;          // ~10% overshoot
// About 2.595. Each half of the in-out curve is drawn at half height, so the constant has to be
// larger to keep the same overshoot: 1.70158 dips by 0.10 at full height, 2.595 by 0.20, which
// halves to 0.10.
constexpr float kBackInOut = kBack * 1.525f;

// Indexed by the enum value, so "linear" must stay at index 21. An entry left out at the end would
// become a null pointer that easeFromName() still compares against.
constexpr std::array<const char*, kEaseCount> kNames = {
    "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",   "easeOutCubic",
    "easeInOutCubic", "easeInQuart",   "easeOutQuart",     "easeInOutQuart", "easeInQuint",
    "easeOutQuint",  "easeInOutQuint", "easeInSine",       "easeOutSine",   "easeInOutSine",
    "easeInExpo",    "easeOutExpo",    "easeInOutExpo",    "easeInCirc",    "easeOutCirc",
    "easeInOutCirc", "linear",         "spring",           "easeInBounce",  "easeOutBounce",
    "easeInOutBounce", "easeInBack",   "easeOutBack",      "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

// Four parabolas of equal steepness whose joints all touch 1. As d * d equals n, the first piece
// ends at 1 when t = 1 / d. The second is centred on 1.5 / d with its low point at 0.75, and half
// a unit of 1 / d to either side adds 0.25, giving 1 again.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float outPow(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
// The factor 2^(n-1) makes the halves meet in the middle: for n = 3 and t = 0.5 the first gives 4
// * 0.125 = 0.5 and the second 1 - 1 / 2 = 0.5.
float inOutPow(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

float evaluate(Ease curve, float t) {
    switch (curve) {
        case Ease::easeInQuad: return t * t;
        case Ease::easeOutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::easeInOutQuad: return inOutPow(t, 2);
        case Ease::easeInCubic: return inPow(t, 3);
        case Ease::easeOutCubic: return outPow(t, 3);
        case Ease::easeInOutCubic: return inOutPow(t, 3);
        case Ease::easeInQuart: return inPow(t, 4);
        case Ease::easeOutQuart: return outPow(t, 4);
        case Ease::easeInOutQuart: return inOutPow(t, 4);
        case Ease::easeInQuint: return inPow(t, 5);
        case Ease::easeOutQuint: return outPow(t, 5);
        case Ease::easeInOutQuint: return inOutPow(t, 5);
        case Ease::easeInSine: return 1 - std::cos(t * kPi / 2);
        case Ease::easeOutSine: return std::sin(t * kPi / 2);
        case Ease::easeInOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // Gives 2^-10, about 0.001, at t = 0, so a tween would start with a tiny jump if ease()
        // did not answer that end itself.
        case Ease::easeInExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::easeOutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::easeInOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::easeInCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::easeOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::easeInOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::linear: return t;
        case Ease::spring:
            // A sine whose frequency rises, damped towards the end, on a ramp
            // that starts 20% fast: passes the target, swings back, settles.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
                   (1 + 1.2f * (1 - t));
        case Ease::easeInBounce: return 1 - outBounce(1 - t);
        case Ease::easeOutBounce: return outBounce(t);
        case Ease::easeInOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::easeInBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::easeOutBack: {
            // With u running from -1 to 0 this is easeInBack turned around: u = -1 gives 1 -
            // 2.70158 + 1.70158 = 0, and the peak of about 1.1 comes near t = 0.58.
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::easeInOutBack:
            return t < 0.5f ? (2 * t) * (2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::easeInElastic: {
            // One swing takes 0.3 of the progress. The offset of 10.75 puts the sine at -1 when t
            // = 1, so the curve arrives at exactly the target height.
            constexpr float c = 2 * kPi / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
        }
        case Ease::easeOutElastic: {
            constexpr float c = 2 * kPi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
        }
        case Ease::easeInOutElastic: {
            // One swing takes 0.225 of the progress. At t = 0.5 the sine is -1 in both branches,
            // so each gives 0.5 and they join without a step.
            constexpr float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::punch:
            // Two and a half swings about the straight path, shrinking to nothing.
            return t + 0.6f * (1 - t) * (1 - t) * std::sin(5 * kPi * t);
    }
    // Reached only by an Ease value outside the enum, which then moves linearly.
    return t;
}


}  // namespace

// Progress outside the range is held at the nearer end: -0.5 gives 0 and 1.2 gives 1. The result
// itself may leave [0, 1] in between, as the back and elastic curves do, so callers must not
// assume a bounded fraction.
float ease(Ease curve, float t) {
    // Pinned ends: the formulas above are close but not all exact at 0 and 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return evaluate(curve, t);
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (equalNoCase(name, kNames[static_cast<size_t>(i)])) return static_cast<Ease>(i);
    return std::nullopt;
}

std::optional<Ease> easeFromNumber(int number) {
    // Checked before the cast, so a returned Ease is a valid index into kNames: 32 gives punch, 33
    // gives nothing.
    if (number < 0 || number >= kEaseCount) return std::nullopt;
    return static_cast<Ease>(number);
}

// Returns a string literal that the caller must not free. An Ease cast from an out-of-range number
// gives "?" instead of reading past the table.
const char* easeName(Ease curve) {
    const int i = static_cast<int>(curve);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : "?";
}

}  // namespace fl::tween
