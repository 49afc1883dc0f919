#pragma once
// The sanitizer build's leak report and the system's GL stack: Mesa, LLVM, X
// and the desktop bus keep some allocations until the process ends. They are
// not ours to report, so the report leaves out stacks through those libraries.

namespace fl::platform {

// Keeps every library loaded so far (the GL driver among them) in memory
// until the process ends, so that the leak report can still name their
// frames (an unloaded library's cannot be matched). Call it once a GL context
// exists; it does nothing outside the sanitizer build.
void keepDriverLibrariesLoaded();

}  // namespace fl::platform
