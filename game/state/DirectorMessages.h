#pragma once
// Operations of the level director ("GameManager") that other classes call
// by name.
#include "engine/core/OpName.h"

namespace game::director {

inline const fl::OpName kLevelFail{"LevelFail"};
inline const fl::OpName kSecondSoundLevelFail{"SecondSoundLevelFail"};
inline const fl::OpName kArrowAnim{"arrowAnim"};
// The director's object in every play scene, and its tag.
inline constexpr const char* kObjectName = "GameManager";
inline constexpr const char* kTag = "GameManager";

}  // namespace game::director
