// The event log of a long run nobody dumps keeps a window of the latest
// events, in order; without a limit it keeps everything.
#include <gtest/gtest.h>

#include "engine/core/EventLog.h"

namespace {

TEST(EventLog, KeepsAWindowOfTheLatestEventsInOrder) {
    fl::EventLog log;
    log.keepLatest(1000);
    for (int i = 0; i < 25000; ++i) {
        log.setFrame(static_cast<uint64_t>(i));
        log.add("sound", std::to_string(i));
        ASSERT_LT(log.events().size(), 2000u);
    }
    const auto& kept = log.events();
    ASSERT_GE(kept.size(), 1000u);
    EXPECT_EQ(kept.back().name, "24999");
    for (size_t i = 1; i < kept.size(); ++i) ASSERT_EQ(kept[i].frame, kept[i - 1].frame + 1);

    fl::EventLog all;
    for (int i = 0; i < 5000; ++i) all.add("sound", "x");
    EXPECT_EQ(all.events().size(), 5000u);
}

}  // namespace
