/*
 * Looks up fixed rules and awards by level number, counted from 1.
 */
#include "game/state/LevelTable.h"

namespace game {

namespace {
// An entry's place is its level number less one: the second entry of the third row is level 12,
// the one bonus level.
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

int levelScore(int level) {
    switch (level) {
        case 1: return 1000;
        case 2: case 3: return 2000;
        case 4: case 5: return 3000;
        case 6: case 7: case 8: return 4000;
        case 9: return 5000;
        case 10: return 6000;
        // Levels 11 to 25 have rules above but no case of their own, so they award 1000 too.
        default: return 1000;
    }
}

}  // namespace game
