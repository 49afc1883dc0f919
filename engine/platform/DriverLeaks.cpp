#include "engine/platform/DriverLeaks.h"

// GCC says AddressSanitizer is on by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define FLETCHER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLETCHER_ASAN 1
#endif
#endif

#ifdef FLETCHER_ASAN
#include <dlfcn.h>
#include <link.h>

// Quiet about what it left out: a run's stderr stays the game's own.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// GCC 12's AddressSanitizer tracks the thread-local blocks of dlopen'ed
// libraries (llvmpipe's and LLVM's among them) by intercepting
// __tls_get_addr, and guesses a block's bounds from a header layout today's
// glibc no longer writes. A block that happens to start 16 bytes into a page
// gets garbage bounds, and the exit-time leak scan faults on them ("Tracer
// caught signal 11"); where the blocks land depends on the machine. So they
// go untracked: the leak check still scans every thread's stack, registers
// and static TLS.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGL.so\n"
           "leak:libglapi.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libdbus-1.so\n";
}
#endif

namespace fl::platform {

void keepDriverLibrariesLoaded() {
#ifdef FLETCHER_ASAN
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace fl::platform
