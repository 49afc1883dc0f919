#pragma once
// What each range level asks for: exact counts of targets hit and jars (or
// fan blades) broken, or surviving the clock. Levels 4, 8 and 12 are the
// survival levels; 12 is the bonus level.
#include <optional>
#include <string>

namespace fl {
class Runtime;
}

namespace game {

struct RangeObjective {
    static constexpr int kAny = -1;
    int targets = kAny;      // exactly this many with the jars, or not counted
    int jars = 0;
    int surviveSeconds = 0;  // above 0: met once the level's timer reaches it
};

constexpr int kRangeLevelCount = 15;

// Nothing for a level outside 1 to 15.
std::optional<RangeObjective> rangeObjective(int level);
bool objectiveMet(const RangeObjective& o, int targets, int jars, int timer);
// In the words of the briefing: "Hit 2 targets and break 1 jar".
std::string describe(fl::Runtime& rt, const RangeObjective& o);

}  // namespace game
