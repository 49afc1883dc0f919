#pragma once
// The player's progress as pages: the achievements (each with how it is
// earned, and reached or not and when) and the records (each level's best
// score, fewest arrows and quickest win; classic mode's farthest distance;
// each range level's best score).
#include <vector>

#include "game/ui/ListPage.h"

namespace fl {
class KeyValueStore;
class Runtime;
}

namespace game::pages {

std::vector<ListRow> achievementRows(fl::Runtime& rt, const fl::KeyValueStore& store);
std::vector<ListRow> recordRows(fl::Runtime& rt, const fl::KeyValueStore& store);

void openAchievements(fl::Runtime& rt);
void openRecords(fl::Runtime& rt);

}  // namespace game::pages
