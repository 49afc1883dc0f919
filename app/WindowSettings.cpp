/*
 * Reads and writes the window's settings as a small JSON object. Loading starts from an empty
 * WindowSettings and fills in just the values that pass their checks, so callers supply their own
 * default for each unset field. Saving replaces the whole file, so a caller changing one value
 * loads the rest first.
 */
#include "app/WindowSettings.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicWrite.h"
#include "engine/core/FileBytes.h"
#include "engine/core/FileLimits.h"
#include "engine/core/Log.h"
#include "engine/platform/XdgDirs.h"

namespace fl::app {

namespace fs = std::filesystem;

namespace {
constexpr int kLargest = 16384;
constexpr int kSmallest = 200;
constexpr int kFarthest = 100000;  // a desktop of many screens, but not nonsense

// Checked as 64 bits before narrowing: 4294967496 would otherwise turn into 200 and pass as a
// width. A fraction or a string counts as absent.
std::optional<int> whole(const nlohmann::json& j, const char* key, int lo, int hi) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}
}  // namespace

// The end pointer rejects text without a number and trailing characters: "0.75" passes, "0.75x"
// and "0.2" do not. NaN fails both comparisons.
bool isQuality(const std::string& q) {
    if (q == "auto") return true;
    char* end = nullptr;
    const float scale = std::strtof(q.c_str(), &end);
    return end != q.c_str() && *end == '\0' && scale >= 0.25f && scale <= 1;
}

std::string windowSettingsPath() {
    const std::string path = platform::xdgPath("XDG_CONFIG_HOME", ".config", "fletcher/window.json");
    return path.empty() ? "fletcher-window.json" : path;
}

WindowSettings loadWindowSettings(const std::string& path) {
    WindowSettings s;
    // A folder, a FIFO or a device at the path is not ours: reading it could
    // throw or block the start.
    const FileRead file = readRegularFile(path, limits::kWindowSettingsBytes);
    // No file is normal on a first run, so this case logs nothing.
    if (file.fault == ReadFault::Missing) return s;
    if (!file.bytes) {
        log::warn("window settings ", path, ": ", file.why(), "; using the defaults");
        return s;
    }
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // turns away too.
    const nlohmann::json j = nlohmann::json::parse(file.bytes->begin(), file.bytes->end(), nullptr, false);
    if (!j.is_object()) {
        log::warn("window settings ", path, ": not readable; using the defaults");
        return s;
    }
    // Each value stands alone: a bad width still leaves the height in use. Places may be negative,
    // as a display can lie left of or above the origin.
    s.x = whole(j, "x", -kFarthest, kFarthest);
    s.y = whole(j, "y", -kFarthest, kFarthest);
    s.width = whole(j, "width", kSmallest, kLargest);
    s.height = whole(j, "height", kSmallest, kLargest);
    if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean()) s.fullscreen = it->get<bool>();
    if (auto it = j.find("quality"); it != j.end() && it->is_string() && isQuality(it->get<std::string>()))
        s.quality = it->get<std::string>();
    return s;
}

bool saveWindowSettings(const std::string& path, const WindowSettings& s) {
    nlohmann::json j = nlohmann::json::object();
    if (s.x) j["x"] = *s.x;
    if (s.y) j["y"] = *s.y;
    if (s.width) j["width"] = *s.width;
    if (s.height) j["height"] = *s.height;
    if (s.fullscreen) j["fullscreen"] = *s.fullscreen;
    if (s.quality) j["quality"] = *s.quality;
    std::error_code ec;
    // The error code only keeps this from throwing; if the folder is still absent, the write below
    // fails and reports it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string why;
    const bool ok = writeTextAtomically(path, j.dump(1) + "\n", Existing::Replace, &why);
    if (!ok) log::warn("window settings: cannot write ", path, " (", why, ")");
    return ok;
}

}  // namespace fl::app
