#pragma once
// Linked shader programs kept as the driver's own binaries in a folder (the
// player's cache directory), so that later starts skip compiling and
// linking. An entry is found by the driver and the programs' sources; one
// the driver no longer takes (an update, a damaged file) is built again and
// replaced. Needs a current GL context.
#include <filesystem>
#include <string>

#include "engine/render/GL.h"

namespace fl::render {

class ProgramCache {
public:
    // Off (finds nothing, keeps nothing) when the context has no binary
    // formats or `folder` is empty.
    explicit ProgramCache(std::filesystem::path folder);

    bool enabled() const { return !folder_.empty(); }
    // Loads the binary kept for these sources into `program` (made by
    // glCreateProgram); true when it is linked and ready.
    bool load(GLuint program, const std::string& vertex, const std::string& fragment) const;
    // Keeps the binary of a linked `program`. A failure to write only costs
    // the next start its compile.
    void store(GLuint program, const std::string& vertex, const std::string& fragment) const;

    // The entry's file (for tests).
    std::filesystem::path fileFor(const std::string& vertex, const std::string& fragment) const;

private:
    std::string key(const std::string& vertex, const std::string& fragment) const;

    std::filesystem::path folder_;
    std::string driver_;  // vendor, renderer and version: binaries belong to one driver build
    mutable bool toldOfFailure_ = false;
};

}  // namespace fl::render
