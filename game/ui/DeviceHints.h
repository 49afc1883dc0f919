#pragma once
// Hints that name the player's buttons say them for the device last used:
// "TAP TO START" reads "CLICK TO START" to a mouse, "PRESS ENTER TO START"
// to the keyboard and "PRESS A TO START" to a gamepad. A message without
// such forms is only translated.
#include <string>

namespace fl {
class Runtime;
}

namespace game {

// The hint in the player's language, for the device that pressed last.
std::string hintFor(fl::Runtime& rt, const std::string& message);

}  // namespace game
