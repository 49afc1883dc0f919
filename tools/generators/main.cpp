// fletcher_assets OUT_DIR [textures|sounds]: draws every texture and
// synthesises every sound (or only one of the two, as the bench times them).
#include <cstdio>
#include <cstring>

#include "tools/generators/Generators.h"

// Runs the chosen generators in a fixed order and reports through the exit status: 0 for success,
// 1 for a failed generator, 2 for bad arguments.
int main(int argc, char** argv) {
    // Null means both halves are wanted.
    const char* only = argc == 3 ? argv[2] : nullptr;
    if (argc < 2 || argc > 3 || (only && std::strcmp(only, "textures") != 0 && std::strcmp(only, "sounds") != 0)) {
        std::fprintf(stderr, "usage: fletcher_assets OUT_DIR [textures|sounds]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // With an error code passed in, a folder that can't be made doesn't throw; one that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(out / "textures", ec);
    std::filesystem::create_directories(out / "sounds", ec);
    const bool textures = !only || std::strcmp(only, "textures") == 0;
    const bool sounds = !only || std::strcmp(only, "sounds") == 0;
    // A half not asked for counts as success: with "sounds", !textures is true and generateSounds
    // alone decides. The first failure skips every generator after it, sounds included.
    const bool ok = (!textures || (fl::gen::generateTextures(out) && fl::gen::generateGameTextures(out) &&
                                   fl::gen::generateScreenTextures(out) && fl::gen::generateMenuTextures(out) &&
                                   fl::gen::generateMenuPageTextures(out) && fl::gen::generateRangeTextures(out) &&
                                   fl::gen::generateIcons(out))) &&
                    (!sounds || fl::gen::generateSounds(out));
    return ok ? 0 : 1;
}
