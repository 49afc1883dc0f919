#pragma once
// How malloc serves this process, set once before its first worker thread.

namespace fl::app {

// One arena; and with `hugePages`, where the system gives transparent huge
// pages to programs that ask (its mode "always" or "madvise"), the heap in
// 2 MiB pages. True when the heap was marked for huge pages.
bool setUpHeap(bool hugePages);

}  // namespace fl::app
