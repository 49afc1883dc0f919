#pragma once
// Resolves resource names (scenes, templates, clips, textures, sounds) to
// files. Names resolve only inside the content roots: absolute names and
// names that climb out with ".." are refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class ContentPaths {
public:
    ContentPaths();  // the source tree's content/ and the build's generated assets
    explicit ContentPaths(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

    // folder: "scenes", "templates", ...; ext with the dot: ".json".
    std::optional<std::filesystem::path> find(std::string_view folder, std::string_view name,
                                              std::string_view ext) const;
    static bool isSafeName(std::string_view name);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    void addRoot(std::filesystem::path root) { roots_.insert(roots_.begin(), std::move(root)); }

private:
    std::vector<std::filesystem::path> roots_;
};

}  // namespace fl
