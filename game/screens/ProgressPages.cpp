/*
 * Turns saved progress into rows of text for a list page. The two row builders only read the store
 * they are given and return finished strings; the two open functions pass them the runtime's own
 * store and hand the result to ListPage. The rows are therefore a snapshot taken at opening, and
 * later progress needs the page to be opened again.
 */
#include "game/state/Language.h"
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
    // A time that cannot be converted gives an empty string rather than a made-up day.
    if (!localtime_r(&t, &local)) return "";
    char buf[32];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the
    // buffer is used only on success.
    return std::strftime(buf, sizeof buf, "%Y-%m-%d", &local) ? buf : "";
}
}  // namespace

std::vector<ListRow> achievementRows(fl::Runtime& rt, const fl::KeyValueStore& store) {
    std::vector<ListRow> rows;
    for (int n = 1; n <= static_cast<int>(GSConfig::kAchievements.size()); ++n) {
        // Achievements are numbered from 1 in the store but from 0 in the table: number 1 reads
        // entry 0.
        const auto& a = GSConfig::kAchievements[n - 1];
        const bool reached = GSConfig::reached(store, n);
        const int64_t at = records::achievedAt(store, n);
        // Three cases: not reached, reached with a saved time, and reached with none (0 or less),
        // which leaves out the day instead of showing one from 1970.
        const std::string when = !reached ? i18n::tr(rt, "not yet")
                                 : at > 0  ? i18n::format(rt, "reached {0}", {dayOf(at)})
                                           : i18n::tr(rt, "reached");
        rows.push_back({i18n::format(rt, "{0}: win level {1}", {i18n::tr(rt, a.title), std::to_string(a.level)}), when,
                        reached});
    }
    return rows;
}

std::vector<ListRow> recordRows(fl::Runtime& rt, const fl::KeyValueStore& store) {
    std::vector<ListRow> rows;
    for (int level = 1; level <= kLevelCount; ++level) {
        const records::LevelRecord r = records::level(store, level);
        // The whole pattern is chosen by the arrow count, so singular and plural can be translated
        // separately. A score of 1200 with 1 arrow in 9 seconds reads "1200 · 1 arrow · 9 s"; an
        // unwon level shows a dash.
        const std::string best =
            r.won() ? i18n::format(rt, r.arrows == 1 ? "{0} \u00B7 {1} arrow \u00B7 {2} s" : "{0} \u00B7 {1} arrows \u00B7 {2} s",
                                   {std::to_string(r.score), std::to_string(r.arrows), std::to_string(r.seconds)})
                    : "-";
        rows.push_back({i18n::format(rt, "Level {0}", {std::to_string(level)}), best, r.won()});
    }
    const float farthest = records::farthestDistance(store);
    rows.push_back({i18n::tr(rt, "Classic mode"),
                    farthest > 0 ? i18n::format(rt, "farthest {0}F", {GameManager::countText(farthest)}) : "-",
                    farthest > 0});
    // Unlike the numbered levels, range levels without a score get no row, so the list's length
    // varies.
    for (int level = 1; level <= kRangeLevelCount; ++level)
        if (const int best = records::rangeBest(store, level); best > 0)
            rows.push_back({i18n::format(rt, "Range level {0}", {std::to_string(level)}), std::to_string(best), true});
    return rows;
}

void openAchievements(fl::Runtime& rt) {
    ListPage::open(rt, "AchievementsPage", i18n::tr(rt, "ACHIEVEMENTS"), achievementRows(rt, rt.store()));
}

void openRecords(fl::Runtime& rt) {
    ListPage::open(rt, "RecordsPage", i18n::tr(rt, "RECORDS"), recordRows(rt, rt.store()), 2);
}

}  // namespace game::pages
