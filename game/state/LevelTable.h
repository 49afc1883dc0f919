#pragma once
// The arrows, seconds, bonus flag and award of each numbered level.
#include <optional>

namespace game {

struct LevelRules {
    int arrows;
    int seconds;
    bool bonus;
};

constexpr int kLevelCount = 25;

// Nothing for a level outside 1 to 25.
std::optional<LevelRules> levelRules(int level);

// The score a win of the level awards (1000 outside the table's levels).
int levelScore(int level);

}  // namespace game
