#pragma once
// Shot arrows as other components see them: every loosed arrow is an
// instance of the "arr" template, and a hit takes it off the controller's
// list of live arrows.
#include "engine/core/SceneObject.h"

namespace game::arrows {

inline constexpr const char* kShotArrowName = "arr(Clone)";

inline bool isShotArrow(const fl::SceneObject& o) { return o.name() == kShotArrowName; }

// Drops the arrow from the shot's live arrows (nothing if it is not there).
void forget(const fl::SceneObject& arrow);

}  // namespace game::arrows
