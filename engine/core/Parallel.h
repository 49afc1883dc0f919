#pragma once
// Work spread over threads for start-up's loading: images, glyph atlases.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Threads.h"

namespace fl {

// Calls work(i) for every i below count, side by side: up to a thread a core,
// this one among them, each taking the next i as it finishes one. Where no
// more threads can be had, those that started and this one share the rest.
template <class Work>
void forEachInParallel(size_t count, Work&& work) {
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t i; (i = next++) < count;) work(i);
    };
    const size_t wanted =
        kThreadsAvailable ? std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency())) : 1;
    std::vector<std::thread> threads;
    try {
        for (size_t t = 1; t < wanted; ++t) threads.emplace_back(drain);
    } catch (const std::system_error&) {
        // The threads that did start are enough.
    }
    drain();
    for (auto& t : threads) t.join();
}

}  // namespace fl
