#pragma once
// The player's records, kept in the saved progress: for each numbered level
// won, its score, the fewest arrows and the quickest win; classic mode's
// farthest distance; each range level's best score; and when each
// achievement was reached. A value not yet set reads as none (0).
#include <cstdint>

namespace fl {
class KeyValueStore;
}

namespace game::records {

struct LevelRecord {
    int score = 0;    // 0: not won yet
    int arrows = 0;   // the fewest shot to win it
    int seconds = 0;  // the quickest win, in played seconds
    bool won() const { return score > 0; }
};

LevelRecord level(const fl::KeyValueStore& store, int level);
// A win: each of the three is kept where it beats the record.
void noteWin(fl::KeyValueStore& store, int level, int score, int arrows, int seconds);

float farthestDistance(const fl::KeyValueStore& store);  // classic mode, as its read-out shows it
void noteDistance(fl::KeyValueStore& store, float distance);

int rangeBest(const fl::KeyValueStore& store, int rangeLevel);
void noteRange(fl::KeyValueStore& store, int rangeLevel, int score);

// When an achievement (1 to 5) was reached, as Unix seconds; 0 when not, or
// when it was reached before the game kept the time.
int64_t achievedAt(const fl::KeyValueStore& store, int achievement);
void noteAchieved(fl::KeyValueStore& store, int achievement, int64_t unixSeconds);

}  // namespace game::records
