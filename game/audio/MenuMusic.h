#pragma once
// The menus' music, one player kept across scene loads: a scene with a
// MenuSounds asks for its tune, which starts at once and loops; the next
// scene asking for the same tune hears it carry on without a break. Once a
// scene loads that asks for none (play), it stops.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fl {
class Runtime;
}

namespace game {

class MenuSounds;

class MenuMusic : public fl::Component {
public:
    static constexpr const char* kObjectName = "MenuMusic";

    static void bind(fl::ClassBinder<MenuMusic>& c);
    // Plays `clip` looping at `volume` while `asker` lasts; the same clip
    // already playing carries on.
    static void playFor(fl::Runtime& rt, MenuSounds& asker, const std::string& clip, float volume);
    void update() override;

private:
    fl::Handle<MenuSounds> asker_;
    int unclaimedFrames_ = 0;
    std::string playing_;  // the clip started, looping
};

}  // namespace game
