// Kept shader programs: any entry is refused or parts within the file.
#include <cstdlib>
#include <vector>

#include "engine/render/ProgramCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    // The key the seeds were written for, and one of another length.
    for (const char* key : {"vendor\nrenderer\nversion\0vertex\0fragment", "k"}) {
        const auto entry = fl::render::readProgramEntry(bytes, key);
        if (entry && entry->binaryAt >= bytes.size()) std::abort();
    }
    return 0;
}
