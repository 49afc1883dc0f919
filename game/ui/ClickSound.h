#pragma once
// The click sound, and the game's other one-shot sounds: the clip loaded by
// name and played once at volume 1 at the scene object tagged "main". With
// no such object nothing plays.
#include <string_view>

namespace fl {
class Runtime;
}

namespace game {

class ClickSound {
public:
    static constexpr const char* kClip = "Click";
    static void play(fl::Runtime& rt);
    static void playAtMain(fl::Runtime& rt, std::string_view clip);
};

}  // namespace game
