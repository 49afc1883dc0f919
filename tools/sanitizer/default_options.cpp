// Built into every program of the sanitizer build.
//
// GCC 12's AddressSanitizer tracks the thread-local blocks of dlopen'ed
// libraries by intercepting __tls_get_addr, and guesses a block's bounds
// from a header layout that today's glibc no longer writes. A block that
// happens to start 16 bytes into a page gets garbage bounds, and the
// exit-time leak scan then faults on them ("Tracer caught signal 11").
// Mesa's llvmpipe and LLVM allocate such blocks, and where they land depends
// on the machine, so the sanitizer build leaves them untracked. The leak
// check still scans every thread's stack, registers and static TLS.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
