/*
 * Compares the saved level with each achievement's threshold and stores a mark for each one
 * reached, so a later call does not report it again.
 */
#include "game/state/GSConfig.h"

#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {
// The number is the place in kAchievements plus one, so reordering that table would tie saved
// marks to other titles.
std::string keyOf(int achievement) { return saved::kAchievementPrefix + std::to_string(achievement); }
}  // namespace

bool GSConfig::reached(const fl::KeyValueStore& store, int achievement) { return store.getInt(keyOf(achievement)) == 1; }

std::vector<int> GSConfig::checkAchievments(fl::KeyValueStore& store) {
    std::vector<int> fresh;
    const int level = store.getInt(saved::kLevel);
    for (int i = 0; i < static_cast<int>(kAchievements.size()); ++i) {
        const int n = i + 1;
        // With a saved level of 5 and no marks yet, achievements 1 and 2 are returned.
        if (level < kAchievements[i].level || reached(store, n)) continue;
        store.setInt(keyOf(n), 1);
        fresh.push_back(n);
    }
    return fresh;
}

}  // namespace game
