#pragma once
// Linked shader programs kept as the driver's own binaries in a folder (the
// player's cache directory), so that later starts skip compiling and
// linking. An entry is found by the driver and the programs' sources; one
// the driver no longer takes (an update, a damaged file) is built again and
// replaced. Needs a current GL context.
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <vector>
#include <string>

#include "engine/render/GL.h"

namespace fl::render {

// An entry's parts, checked against the file's size and the key asked for:
// the binary's format, and where the binary starts (it runs to the end).
struct ProgramEntry {
    GLenum format = 0;
    size_t binaryAt = 0;
};
std::optional<ProgramEntry> readProgramEntry(const std::vector<uint8_t>& bytes, std::string_view key);

class ProgramCache {
public:
    // Off (finds nothing, keeps nothing) when the context has no binary
    // formats or `folder` is empty.
    explicit ProgramCache(std::filesystem::path folder);

    bool enabled() const { return !folder_.empty(); }
    // Loads the binary kept for these sources into `program` (made by
    // glCreateProgram); true when it is linked and ready.
    bool load(GLuint program, const std::string& vertex, const std::string& fragment);
    // Keeps the binary of a linked `program`. A failure to write only costs
    // the next start its compile.
    void store(GLuint program, const std::string& vertex, const std::string& fragment);
    // After a start that had to store programs (a new game or driver),
    // removes the entries it did not use, so that the folder never grows
    // past one set. A start that found everything leaves the folder alone.
    void forgetUnused();

    // The entry's file (for tests).
    std::filesystem::path fileFor(const std::string& vertex, const std::string& fragment) const;

private:
    std::string key(const std::string& vertex, const std::string& fragment) const;
    std::filesystem::path fileForKey(const std::string& key) const;

    std::filesystem::path folder_;
    std::string driver_;  // vendor, renderer and version: binaries belong to one driver build
    std::set<std::filesystem::path> used_;  // entries loaded or stored
    bool stored_ = false;
    bool toldOfFailure_ = false;
};

}  // namespace fl::render
