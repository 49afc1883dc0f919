#pragma once
// The game's achievements, kept locally in the saved progress: five of them,
// reached when the saved "Level" (the level just won) is at least 2, 4, 6, 8
// and 10. There is no game-services platform on the desktop.
#include <array>
#include <vector>

#include "game/state/Language.h"

namespace fl {
class KeyValueStore;
}

namespace game {

class GSConfig {
public:
    struct Achievement {
        int level;          // the threshold
        const char* title;  // as the toast shows it
    };
    static constexpr std::array<Achievement, 5> kAchievements = {{
        {2, i18n::N_("Steady Hand")},
        {4, i18n::N_("Keen Eye")},
        {6, i18n::N_("Apple Picker")},
        {8, i18n::N_("Forest Walker")},
        {10, i18n::N_("Master Fletcher")}}};

    // Marks every achievement the saved "Level" has now reached and returns
    // those reached for the first time (1 to 5, in order).
    static std::vector<int> checkAchievments(fl::KeyValueStore& store);
    static bool reached(const fl::KeyValueStore& store, int achievement);
};

}  // namespace game
