#pragma once
// The game's advert and host requests. Each goes to the event log first
// (kind "advert": "init", "request", "show-if-loaded", "show"; kind "host"),
// then to the installed provider or host.
#include <functional>

namespace fl {
class Runtime;
}

namespace game::ads {

void initialise(fl::Runtime& rt, std::function<void()> onReady);
bool isLoaded(fl::Runtime& rt);
void request(fl::Runtime& rt);
// Shows the loaded advert, if one is loaded; nothing otherwise.
void showIfLoaded(fl::Runtime& rt);
// The player leaves a result page (next, retry, home): `leave` runs now,
// or once an advert shown at this break is closed.
void leaveResultPage(fl::Runtime& rt, std::function<void()> leave);
// The host platform's advert call, GPLUS with "true"; nothing is awaited.
void hostAdvertCall(fl::Runtime& rt);

}  // namespace game::ads
