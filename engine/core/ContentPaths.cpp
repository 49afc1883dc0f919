/*
 * Turns a resource name into the path of an existing file. The name is checked first, then the
 * roots are tried in order and the first regular file wins, so a root put in front by addRoot
 * overrides later ones.
 */
#include "engine/core/ContentPaths.h"

namespace fl {

ContentPaths::ContentPaths() {
    roots_.emplace_back(FLETCHER_CONTENT_DIR);
    roots_.emplace_back(FLETCHER_GENERATED_DIR);
}

bool ContentPaths::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    if (name.size() > 1 && name[1] == ':') return false;  // drive letters
    size_t start = 0;
    // Runs while start <= size so that a trailing slash is caught: for "a/" the second pass starts
    // at 2, the size, and finds an empty part.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ContentPaths::find(std::string_view folder, std::string_view name,
                                                        std::string_view ext) const {
    if (!isSafeName(name)) return std::nullopt;
    std::string file(name);
    file += ext;
    for (const auto& root : roots_) {
        std::filesystem::path candidate = root / folder / file;
        // With an error code, a failed file check moves on to the next root instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace fl
