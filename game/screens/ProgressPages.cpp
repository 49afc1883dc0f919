#include "game/screens/ProgressPages.h"

#include <ctime>
#include <string>

#include "engine/core/Runtime.h"
#include "game/apple/GameManager.h"
#include "game/state/GSConfig.h"
#include "game/state/LevelTable.h"
#include "game/state/RangeObjectives.h"
#include "game/state/Records.h"

namespace game::pages {

namespace {
// The day, as the player's clock shows it.
std::string dayOf(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char buf[32];
    return std::strftime(buf, sizeof buf, "%Y-%m-%d", &local) ? buf : "";
}
}  // namespace

std::vector<ListRow> achievementRows(const fl::KeyValueStore& store) {
    std::vector<ListRow> rows;
    for (int n = 1; n <= static_cast<int>(GSConfig::kAchievements.size()); ++n) {
        const auto& a = GSConfig::kAchievements[n - 1];
        const bool reached = GSConfig::reached(store, n);
        const int64_t at = records::achievedAt(store, n);
        const std::string when = !reached ? "not yet" : at > 0 ? "reached " + dayOf(at) : "reached";
        rows.push_back({std::string(a.title) + ": win level " + std::to_string(a.level), when, reached});
    }
    return rows;
}

std::vector<ListRow> recordRows(const fl::KeyValueStore& store) {
    std::vector<ListRow> rows;
    for (int level = 1; level <= kLevelCount; ++level) {
        const records::LevelRecord r = records::level(store, level);
        const std::string best = r.won() ? std::to_string(r.score) + " \u00B7 " + std::to_string(r.arrows) +
                                               (r.arrows == 1 ? " arrow" : " arrows") + " \u00B7 " +
                                               std::to_string(r.seconds) + " s"
                                         : "-";
        rows.push_back({"Level " + std::to_string(level), best, r.won()});
    }
    const float farthest = records::farthestDistance(store);
    rows.push_back({"Classic mode", farthest > 0 ? "farthest " + GameManager::countText(farthest) + "F" : "-",
                    farthest > 0});
    for (int level = 1; level <= kRangeLevelCount; ++level)
        if (const int best = records::rangeBest(store, level); best > 0)
            rows.push_back({"Range level " + std::to_string(level), std::to_string(best), true});
    return rows;
}

void openAchievements(fl::Runtime& rt) {
    ListPage::open(rt, "AchievementsPage", "ACHIEVEMENTS", achievementRows(rt.store()));
}

void openRecords(fl::Runtime& rt) { ListPage::open(rt, "RecordsPage", "RECORDS", recordRows(rt.store()), 2); }

}  // namespace game::pages
