#pragma once
// The arrows, seconds and bonus flag of each numbered level.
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

}  // namespace game
