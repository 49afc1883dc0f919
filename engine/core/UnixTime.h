#pragma once
// Wall-clock moments for the frame stats, which outside tools compare with
// their own clocks: nanoseconds since 1970.
#include <chrono>

namespace fl {

inline long long unixNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace fl
