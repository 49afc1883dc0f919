#include "app/HeapSetup.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace fl::app {

#ifdef __GLIBC__
namespace {

// The huge page size, when the system hands huge pages to regions marked
// for them; 0 otherwise.
size_t hugePageSize() {
    std::string mode;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), mode);
    if (mode.find("[always]") == std::string::npos && mode.find("[madvise]") == std::string::npos) return 0;
    size_t size = 0;
    std::ifstream("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size") >> size;
    // Where a huge page is far larger (64 KiB base pages: 512 MiB) it would
    // hold far more than it serves.
    return size > 0 && size <= (size_t{4} << 20) ? size : 0;
}

}  // namespace
#endif

bool setUpHeap(bool hugePages) {
#ifdef __GLIBC__
    // One arena: the worker threads that read the first scene, its images
    // and fonts at start-up would otherwise keep arenas of their own, whose
    // freed blocks stay resident for the whole run (up to 25 MiB with the
    // huge-page margin below, which keeps every arena's free top); in one,
    // the main thread's later blocks reuse them. The start is as fast.
    mallopt(M_ARENA_MAX, 1);

    // At start-up the GL driver, its shader compiler and the game fault in
    // some 60 MiB of heap 4 KiB at a time (about 20,000 faults on software
    // GL), and the exit frees it page by page again: 15 to 30 ms of a 0.2 s
    // start. So the heap grows once by a margin that is marked for huge
    // pages, and large blocks (frame buffers, textures, the driver's caches)
    // come from it too rather than from maps of their own in small pages.
    // Untouched, the margin takes no memory. Only for a drawn run: a headless
    // run's heap is some 10 MiB, which 2 MiB pages would round up by a fifth,
    // and it has no driver to start.
    const size_t huge = hugePages ? hugePageSize() : 0;
    if (huge == 0) return false;
    constexpr size_t kMargin = size_t{64} << 20;
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0 || mallopt(M_TOP_PAD, kMargin) == 0) return false;
    auto* before = static_cast<char*>(sbrk(0));
    void* volatile grown = std::malloc(huge);  // volatile: the pair may not be folded away
    std::free(grown);
    auto* after = static_cast<char*>(sbrk(0));
    auto* from = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(before) + huge - 1) & ~(huge - 1));
    return after > from && madvise(from, static_cast<size_t>(after - from), MADV_HUGEPAGE) == 0;
#else
    (void)hugePages;
    return false;
#endif
}

}  // namespace fl::app
