/*
 * Holds the goal of each range level, tests it against the running counters and puts it into
 * words. A positive surviveSeconds makes it a timed goal, in the test and the wording alike;
 * otherwise targets and jars count.
 */
#include "game/state/Language.h"
#include "game/state/RangeObjectives.h"

#include <array>

namespace game {

namespace {
constexpr int A = RangeObjective::kAny;
constexpr std::array<RangeObjective, kRangeLevelCount> kObjectives = {{
    {2, 1, 0},   // 1
    {4, 1, 0},   // 2
    {2, 3, 0},   // 3
    {A, 0, 50},  // 4
    {2, 5, 0},   // 5
    {2, 6, 0},   // 6
    {2, 5, 0},   // 7
    {A, 0, 50},  // 8
    {A, 8, 0},   // 9
    {A, 8, 0},   // 10
    {A, 4, 0},   // 11
    {A, 0, 50},  // 12
    {A, 8, 0},   // 13
    {A, 10, 0},  // 14
    {A, 12, 0},  // 15
}};

std::string counted(fl::Runtime& rt, int n, const char* one, const char* many) {
    return i18n::format(rt, n == 1 ? one : many, {std::to_string(n)});
}
}  // namespace

std::optional<RangeObjective> rangeObjective(int level) {
    if (level < 1 || level > kRangeLevelCount) return std::nullopt;
    return kObjectives[level - 1];
}

bool objectiveMet(const RangeObjective& o, int targets, int jars, int timer) {
    // Targets and jars play no part in a timed goal: level 4 is met once timer reaches 50.
    if (o.surviveSeconds > 0) return timer >= o.surviveSeconds;
    // Counts must match exactly: level 3 needs 2 targets and 3 jars, and a third target no longer
    // meets it.
    return (o.targets == RangeObjective::kAny || targets == o.targets) && jars == o.jars;
}

std::string describe(fl::Runtime& rt, const RangeObjective& o) {
    if (o.surviveSeconds > 0) return i18n::format(rt, "Hold out for {0} seconds", {std::to_string(o.surviveSeconds)});
    const std::string jars = counted(rt, o.jars, i18n::N_("{0} jar"), i18n::N_("{0} jars"));
    if (o.targets == RangeObjective::kAny) return i18n::format(rt, "Break {0}", {jars});
    // Level 1 reads "Hit 2 targets and break 1 jar" in English.
    return i18n::format(rt, "Hit {0} and break {1}",
                        {counted(rt, o.targets, i18n::N_("{0} target"), i18n::N_("{0} targets")), jars});
}

}  // namespace game
