/*
 * Answers a level number with a copy of its row in a fixed table.
 */
#include "game/state/LevelTable.h"

namespace game {

namespace {
// The position is the level, so rows must stay in order: level 12 is index 11, the second entry of
// the third line, {5, 50, true}.
constexpr LevelRules kTable[kLevelCount] = {
    {3, 50, false},  {4, 80, false},  {4, 90, false},   {10, 50, false},  {6, 80, false},
    {5, 100, false}, {5, 120, false}, {8, 50, false},   {9, 120, false},  {9, 90, false},
    {5, 80, false},  {5, 50, true},   {5, 80, false},   {5, 100, false},  {5, 100, false},
    {8, 100, false}, {6, 100, false}, {6, 100, false},  {5, 100, false},  {10, 100, false},
    {8, 100, false}, {6, 100, false}, {8, 100, false},  {5, 100, false},  {6, 100, false},
};
}  // namespace

std::optional<LevelRules> levelRules(int level) {
    if (level < 1 || level > kLevelCount) return std::nullopt;
    return kTable[level - 1];
}

}  // namespace game
