#pragma once
// Where the result screens and the pause pop-up lead.
#include "engine/core/Handle.h"

namespace fl {
class Runtime;
class ScreenImage;
}  // namespace fl

namespace game {

// The running scene again: by its build index, or by name when it was
// started outside the build list.
void reloadCurrentScene(fl::Runtime& rt);
// Until the title menu exists, a home button would lead nowhere: it is hidden.
void hideHomeWithoutTitleMenu(fl::Runtime& rt, const fl::Handle<fl::ScreenImage>& home);

}  // namespace game
