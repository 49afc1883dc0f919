#pragma once
// Whether this build can start threads at all. A browser build without
// shared memory cannot, and there std::async waits for ever rather than
// failing: work meant to run ahead is then run where it is waited for.
#include <future>

namespace fl {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// For std::async: on a worker where there are threads, else when waited for.
inline constexpr std::launch kRunAhead =
    kThreadsAvailable ? std::launch::async | std::launch::deferred : std::launch::deferred;

}  // namespace fl
