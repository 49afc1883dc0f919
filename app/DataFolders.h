#pragma once
// Where the game's data is: content (scenes, templates, clips, controllers)
// and the generated textures and sounds. An installed game keeps them in
// <prefix>/share/fletcher (or, laid out as the distribution's games are,
// <prefix>/share/games/fletcher beside <prefix>/games), found from the
// executable's own place so that the prefix can move; --data or
// $FLETCHER_DATA names another folder; the program in its build tree uses
// its source's content/ and its generated/ folder, and no copy elsewhere does.
#include <filesystem>
#include <string>
#include <vector>

namespace fl::app {

struct DataFolders {
    std::vector<std::filesystem::path> roots;  // searched in order
    std::filesystem::path docs;                // the privacy page's folder
};

// `given`: --data (empty when not given). Throws std::runtime_error when a
// folder named by the player does not hold the game's data, or none is found.
DataFolders findDataFolders(const std::string& given);

// fletcher X.Y.Z, and the git revision when built from a checkout.
std::string versionLine();

}  // namespace fl::app
