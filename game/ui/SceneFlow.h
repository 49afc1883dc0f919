#pragma once
// Where the result screens and the pause pop-up lead.
namespace fl {
class Runtime;
}  // namespace fl

namespace game {

// The running scene again: by its build index, or by name when it was
// started outside the build list.
void reloadCurrentScene(fl::Runtime& rt);

}  // namespace game
