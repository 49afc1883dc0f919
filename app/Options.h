#pragma once
// Command-line options of the fletcher executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fl::app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    int fps = 60;              // headless frame rate (game time per frame = 1 / fps)
    bool fpsGiven = false;     // --fps given: windowed frames also cover exactly 1 / fps
    int fpsCap = 0;            // windowed: 0 = vsync only
    float renderScale = 1;     // windowed: the 3D view's share of the screen's size
    bool renderScaleAuto = false;  // windowed: the share follows the frame budget
    bool renderScaleGiven = false; // --render-scale given: the saved quality waits
    int screenWidth = 1280;
    int screenHeight = 720;
    bool screenGiven = false;
    bool fullscreenGiven = false;  // --fullscreen or --windowed
    std::string scene;         // empty: the build list's first
    std::string save;          // empty: the default progress file
    std::vector<std::pair<std::string, std::string>> saved;  // --set KEY=VALUE
    std::vector<std::pair<std::string, std::string>> state;  // --state Class.field=VALUE
    std::string input;
    std::optional<long> frames;
    std::string dump;
    std::string screenshot;
    std::string audioWav;
    std::string autoplay;      // "", "on" or "miss"
    bool noAds = false;
    std::string privacyUrl;    // empty: the page shipped in docs/
    bool help = false;
    bool version = false;
    std::string record;        // --record FILE
    std::string data;          // empty: found beside the executable, else the build tree's
};

// Throws OptionError for anything that does not parse.
struct OptionError {
    std::string message;
};
Options parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace fl::app
