#pragma once
// The window's place, size and fullscreen state, remembered between runs in
// $XDG_CONFIG_HOME/fletcher/window.json (~/.config/fletcher/window.json).
// The sound choice lives with the saved progress. A value out of its range
// is left out; a missing or broken file means the defaults.
#include <optional>
#include <string>

namespace fl::app {

struct WindowSettings {
    std::optional<int> x, y, width, height;
    std::optional<bool> fullscreen;
};

std::string windowSettingsPath();
WindowSettings loadWindowSettings(const std::string& path);
// False (and a log line) when it cannot be written.
bool saveWindowSettings(const std::string& path, const WindowSettings& s);

}  // namespace fl::app
