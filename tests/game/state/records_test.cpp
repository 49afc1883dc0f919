// The player's records: each kept value only ever improves, and what was
// never set reads as none.
#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"
#include "game/state/Records.h"

namespace game::test {
namespace {

TEST(Records, EachValueKeepsItsBestAndNothingSetReadsAsNone) {
    fl::MemoryStore store;
    EXPECT_FALSE(records::level(store, 3).won());
    records::noteWin(store, 3, 2000, 3, 40);
    records::noteWin(store, 3, 2000, 2, 55);  // fewer arrows, slower
    records::noteWin(store, 3, 2000, 4, 0);   // within the first second
    const records::LevelRecord r = records::level(store, 3);
    EXPECT_TRUE(r.won());
    EXPECT_EQ(r.score, 2000);
    EXPECT_EQ(r.arrows, 2);
    EXPECT_EQ(r.seconds, 1);
    EXPECT_FALSE(records::level(store, 4).won()) << "levels are kept apart";

    records::noteDistance(store, 22.5f);
    records::noteDistance(store, 20);
    EXPECT_FLOAT_EQ(records::farthestDistance(store), 22.5f);

    records::noteRange(store, 5, 1800);
    records::noteRange(store, 5, 900);
    EXPECT_EQ(records::rangeBest(store, 5), 1800);
    EXPECT_EQ(records::rangeBest(store, 6), 0);

    EXPECT_EQ(records::achievedAt(store, 2), 0);
    records::noteAchieved(store, 2, 1798761600);
    records::noteAchieved(store, 2, 1798800000);
    EXPECT_EQ(records::achievedAt(store, 2), 1798761600) << "the first time it was reached";
}

}  // namespace
}  // namespace game::test
