#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/App.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The worker threads that read images and fonts at start-up would each
    // keep a malloc arena of their own, resident for the whole run (6 MiB
    // more at the peak); two arenas serve this game's few threads as fast.
    mallopt(M_ARENA_MAX, 2);
#endif
    return fl::app::run(std::vector<std::string>(argv + 1, argv + argc));
}
