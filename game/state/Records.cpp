#include "game/state/Records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/state/SavedKeys.h"

namespace game::records {

namespace {
std::string key(const char* what, int n) { return std::string(saved::kRecordPrefix) + what + std::to_string(n); }

// Keeps `value` under `name` when there is none yet or it beats the kept one.
void keepBest(fl::KeyValueStore& store, const std::string& name, int value, bool lowerIsBetter) {
    if (value <= 0) return;
    const int kept = store.getInt(name);
    if (kept <= 0 || (lowerIsBetter ? value < kept : value > kept)) store.setInt(name, value);
}
}  // namespace

LevelRecord level(const fl::KeyValueStore& store, int n) {
    return {store.getInt(key("Score", n)), store.getInt(key("Arrows", n)), store.getInt(key("Seconds", n))};
}

void noteWin(fl::KeyValueStore& store, int n, int score, int arrows, int seconds) {
    keepBest(store, key("Score", n), score, false);
    keepBest(store, key("Arrows", n), arrows, true);
    // A win inside the first second counts as one.
    keepBest(store, key("Seconds", n), std::max(1, seconds), true);
}

// Tenths of a unit, so that the read-out's halves (22.5) are kept exactly.
float farthestDistance(const fl::KeyValueStore& store) { return static_cast<float>(store.getInt(key("Distance", 0))) / 10; }

void noteDistance(fl::KeyValueStore& store, float distance) {
    keepBest(store, key("Distance", 0), static_cast<int>(std::lround(distance * 10)), false);
}

int rangeBest(const fl::KeyValueStore& store, int n) { return store.getInt(key("Range", n)); }

void noteRange(fl::KeyValueStore& store, int n, int score) { keepBest(store, key("Range", n), score, false); }

int64_t achievedAt(const fl::KeyValueStore& store, int achievement) { return store.getInt(key("Achieved", achievement)); }

void noteAchieved(fl::KeyValueStore& store, int achievement, int64_t unixSeconds) {
    if (store.getInt(key("Achieved", achievement)) == 0 && unixSeconds > 0 && unixSeconds < INT32_MAX)
        store.setInt(key("Achieved", achievement), static_cast<int32_t>(unixSeconds));
}

}  // namespace game::records
