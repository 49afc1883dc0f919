#pragma once
// The window's place, size, fullscreen state and render quality, remembered
// between runs in $XDG_CONFIG_HOME/fletcher/window.json
// (~/.config/fletcher/window.json). The sound choices live with the saved
// progress. A value out of its range is left out; a missing or broken file
// means the defaults.
#include <optional>
#include <string>

namespace fl::app {

struct WindowSettings {
    std::optional<int> x, y, width, height;
    std::optional<bool> fullscreen;
    std::optional<std::string> quality;  // "auto", or a render scale from 0.25 to 1 ("1", "0.75"...)
};

// Whether a quality reads as one: "auto" or a number from 0.25 to 1.
bool isQuality(const std::string& q);

std::string windowSettingsPath();
WindowSettings loadWindowSettings(const std::string& path);
// False (and a log line) when it cannot be written.
bool saveWindowSettings(const std::string& path, const WindowSettings& s);

}  // namespace fl::app
