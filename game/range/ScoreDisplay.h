#pragma once
// The range's shared score display: the object "ScoreClip", whose child
// "Score" carries a world text. A hit prop moves it to its own place, writes
// its points and sends it up out of sight.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenText.h"

namespace fl {
class Runtime;
}

namespace game::score_display {

inline constexpr const char* kObjectName = "ScoreClip";
inline constexpr const char* kTextName = "Score";
inline constexpr float kRise = 200;

// Finds the display and its text (either is left empty when missing).
void find(fl::Runtime& rt, fl::Handle<fl::SceneObject>& display, fl::Handle<fl::WorldText>& text);

// Puts the display at `at` and tweens its world y up by kRise over 1 s
// (easeInQuint) after `delay`.
void riseFrom(fl::SceneObject* display, const fl::Vec3& at, float delay);

}  // namespace game::score_display
