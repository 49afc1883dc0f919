#include "game/ui/DeviceHints.h"

#include "engine/core/Runtime.h"
#include "game/state/Language.h"

namespace game {

namespace {

// Each hint in its forms for the mouse, touch, keys and a pad (the order of
// fl::InputDevice). A scene may name any of them.
struct Forms {
    const char* each[4];
};
const Forms kHints[] = {
    {{i18n::N_("CLICK TO START"), i18n::N_("TAP TO START"), i18n::N_("PRESS ENTER TO START"), i18n::N_("PRESS A TO START")}},
    {{i18n::N_("CLICK TO PLAY"), i18n::N_("TAP TO PLAY"), i18n::N_("PRESS ENTER TO PLAY"), i18n::N_("PRESS A TO PLAY")}},
    {{i18n::N_("Click and hold"), i18n::N_("Tap and hold"), i18n::N_("Hold Space"), i18n::N_("Hold A or RT")}},
    {{i18n::N_("Drag up to aim"), i18n::N_("Drag up to aim"), i18n::N_("Arrow keys aim"), i18n::N_("Stick aims")}},
};
}  // namespace

std::string hintFor(fl::Runtime& rt, const std::string& message) {
    const auto device = static_cast<size_t>(rt.pointer().device);
    for (const Forms& f : kHints)
        for (const char* form : f.each)
            if (message == form) return i18n::tr(rt, f.each[device]);
    return i18n::tr(rt, message);
}

}  // namespace game
