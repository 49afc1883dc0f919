// Where the system hands out transparent huge pages, the game's heap gets
// them: blocks small and large land in huge pages of the heap.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/HeapSetup.h"

namespace fl::app {
namespace {

bool systemGivesHugePagesOnRequest() {
    std::string mode;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), mode);
    return mode.find("[always]") != std::string::npos || mode.find("[madvise]") != std::string::npos;
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#endif
#endif
    return false;
}

// KiB of the heap's mappings in huge pages.
long heapHugeKib() {
    std::ifstream smaps("/proc/self/smaps");
    long kib = 0;
    bool inHeap = false;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping's line starts with its address range in lower-case hex;
        // its fields' lines with a capitalised name.
        const std::string first = line.substr(0, line.find(' '));
        if (first.find('-') != std::string::npos &&
            first.find_first_not_of("0123456789abcdef-") == std::string::npos) {
            inHeap = line.find("[heap]") != std::string::npos;
        } else if (inHeap && line.rfind("AnonHugePages:", 0) == 0) {
            kib += std::atol(line.c_str() + 14);
        }
    }
    return kib;
}

// Written and seen as used, so that no compiler drops the allocation.
void touch(size_t size) {
    void* p = std::malloc(size);
    std::memset(p, 1, size);
    asm volatile("" : : "r"(p) : "memory");
}

// In a child process: the setup changes how malloc serves the whole process.
void allocateAfterSetUp() {
    if (!setUpHeap(true)) std::exit(2);
    // Kept, 34 MiB in all: more than whatever the heap had free before.
    constexpr size_t kSmall = 64, kCount = 40000, kLarge = size_t{4} << 20;
    for (size_t i = 0; i < kCount; ++i) touch(kSmall);
    for (int i = 0; i < 8; ++i) touch(kLarge);  // frame buffers, say
    std::exit(heapHugeKib() >= 16384 ? 0 : 3);
}

TEST(HeapSetup, SmallAndLargeBlocksLandInHugePagesOfTheHeap) {
    if (!systemGivesHugePagesOnRequest()) GTEST_SKIP() << "this system gives no transparent huge pages";
    if (sanitized()) GTEST_SKIP() << "the sanitizer's allocator serves malloc here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(allocateAfterSetUp(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fl::app
