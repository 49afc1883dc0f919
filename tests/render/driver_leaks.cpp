// Leak reports from the sanitizer build: the GL driver, LLVM, X and the
// desktop bus keep some allocations until the process ends. They are not
// ours to report. GlTestSupport pins those libraries in memory so that the
// report can still name them (an unloaded library's frames cannot be matched).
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
