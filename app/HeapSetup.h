#pragma once
// How malloc serves this process, set once at the top of main.

namespace fl::app {

// Two arenas; and where the system gives transparent huge pages to programs
// that ask (its mode "always" or "madvise"), the heap in 2 MiB pages. True
// when the heap was marked for huge pages.
bool setUpHeap();

}  // namespace fl::app
