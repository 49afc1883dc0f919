#pragma once
// What the desktop's keys do in the game, as the buttons would: Esc or P
// pauses play (and closes the pause pop-up again), Esc on a menu goes back
// a page, M switches the sound. The platform layer maps keys to these.
#include <optional>

#include "engine/core/Math.h"

namespace fl {
class Runtime;
}

namespace game::keys {

// In play: opens the pause pop-up, or closes it when it is open. False when
// no play is going on (or the level is already lost).
bool togglePause(fl::Runtime& rt);

// Play is going on: a level is being played, not paused, lost or covered
// by a page (keyboard and gamepad aiming act only then).
bool playGoingOn(fl::Runtime& rt);

// The window lost the focus: play going on pauses with its pop-up shown, as
// a player stepping away expects; anything else is left as it is.
void pauseForFocusLoss(fl::Runtime& rt);

// Enter (or a gamepad's A): the button play waits on, classic mode's next
// distance, is pressed. False when nothing waits.
bool confirm(fl::Runtime& rt);

// A page over the screen (the options, the achievements, the records)
// closes; false when none is open.
bool closePage(fl::Runtime& rt);

// Where the first level's help card is, while it holds play: Enter (or A)
// taps it away as a press would.
std::optional<fl::Vec2> helpCard(fl::Runtime& rt);

// On a menu: where the page's back or home button is on screen, to be tapped
// as a player would; on the level map (whose home marker is in the world),
// the title menu is opened at once and nothing is returned; on the title
// menu, the quit prompt opens (or closes).
std::optional<fl::Vec2> backButton(fl::Runtime& rt);

// Sound on or off, kept in the saved progress as the settings switch keeps
// it, and said on screen for a moment. Returns whether the sound is on now.
bool toggleSound(fl::Runtime& rt);

}  // namespace game::keys
