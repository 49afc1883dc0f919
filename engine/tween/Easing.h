#pragma once
// Easing curves of the tween facility, by name or by number. Each maps the
// progress t in [0, 1] to the fraction of the way from start to target;
// every curve gives exactly 0 at t = 0 and exactly 1 at t = 1. The numbers
// are part of the game's data (scenes pass 21 for linear), so keep them.
#include <optional>
#include <string_view>

namespace fl::tween {

enum class Ease : int {
    easeInQuad = 0, easeOutQuad, easeInOutQuad,
    easeInCubic, easeOutCubic, easeInOutCubic,
    easeInQuart, easeOutQuart, easeInOutQuart,
    easeInQuint, easeOutQuint, easeInOutQuint,
    easeInSine, easeOutSine, easeInOutSine,
    easeInExpo, easeOutExpo, easeInOutExpo,
    easeInCirc, easeOutCirc, easeInOutCirc,
    linear,          // 21
    spring,          // overshoots the target and settles back
    easeInBounce, easeOutBounce, easeInOutBounce,
    easeInBack, easeOutBack, easeInOutBack,
    easeInElastic, easeOutElastic, easeInOutElastic,
    punch,           // 32: a jolt past the straight path that dies out by the end
};

constexpr int kEaseCount = 33;
constexpr Ease kDefaultEase = Ease::easeOutExpo;

float ease(Ease curve, float t);

// Exact names ("easeInBack"), matched without regard to letter case.
std::optional<Ease> easeFromName(std::string_view name);
std::optional<Ease> easeFromNumber(int number);
const char* easeName(Ease curve);

}  // namespace fl::tween
