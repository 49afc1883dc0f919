// fletcher_assets OUT_DIR: draws every texture and synthesises every sound.
#include <cstdio>

#include "tools/generators/Generators.h"

// Makes both output folders first, then runs the generators as one && chain, so the first that
// fails skips the rest, sounds included, and the exit code is 1. A wrong argument count returns 2
// before anything is created.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fletcher_assets OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out / "textures", ec);
    std::filesystem::create_directories(out / "sounds", ec);
    const bool ok = fl::gen::generateTextures(out) && fl::gen::generateGameTextures(out) &&
                    fl::gen::generateScreenTextures(out) && fl::gen::generateMenuTextures(out) &&
                    fl::gen::generateMenuPageTextures(out) && fl::gen::generateRangeTextures(out) &&
                    fl::gen::generateIcons(out) &&
                    fl::gen::generateSounds(out);
    return ok ? 0 : 1;
}
