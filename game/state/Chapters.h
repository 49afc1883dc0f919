#pragma once
// The range's twelve chapters and the range level each one opens with: the
// chapter screen shows them, the range director opens the next on a win.
#include <array>

namespace game::chapters {

inline constexpr int kCount = 12;
inline constexpr std::array<int, kCount> kFirstLevel = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};

// The range level chapter 1 to 12 opens with; 0 for any other number.
constexpr int firstLevel(int chapter) { return chapter >= 1 && chapter <= kCount ? kFirstLevel[chapter - 1] : 0; }

}  // namespace game::chapters
