#include "app/KeyCommands.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ui/DesktopKeys.h"

namespace fl::app {

namespace fs = std::filesystem;

void TapInjector::poll(uint64_t, Pointer& pointer) {
    if (lifting_) {
        pointer.wentUp = true;
        pointer.held = false;
        lifting_ = false;
    }
    if (pending_) {
        pointer.position = *pending_;
        pointer.wentDown = true;
        pointer.held = true;
        pending_.reset();
        lifting_ = true;
    }
}

std::string screenshotFolder() {
    auto dir = [](const char* env) -> std::string {
        const char* v = std::getenv(env);
        return v && *v && fs::path(v).is_absolute() ? v : "";
    };
    if (std::string pictures = dir("XDG_PICTURES_DIR"); !pictures.empty()) return pictures;
    const std::string home = dir("HOME");
    std::error_code ec;
    if (!home.empty() && fs::is_directory(fs::path(home) / "Pictures", ec)) return (fs::path(home) / "Pictures").string();
    const std::string data = dir("XDG_DATA_HOME");
    if (!data.empty()) return (fs::path(data) / "fletcher" / "screenshots").string();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "fletcher" / "screenshots").string();
    return "screenshots";
}

namespace {
void screenshot(Runtime& rt, Backend& backend) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char name[64];
    std::strftime(name, sizeof name, "fletcher-%Y%m%d-%H%M%S.png", &tm);
    const fs::path folder = screenshotFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = (folder / name).string();
    if (backend.screenshot(rt, path)) log::info("screenshot saved to ", path);
    else log::warn("screenshot: cannot write ", path);
}
}  // namespace

void applyKey(const std::string& key, Runtime& rt, Backend& backend, TapInjector& taps) {
    if (key == "p") {
        game::keys::togglePause(rt);
    } else if (key == "escape") {
        if (!game::keys::togglePause(rt))
            if (const auto at = game::keys::backButton(rt)) taps.tap(*at);
    } else if (key == "m") {
        log::info(game::keys::toggleSound(rt) ? "sound on" : "sound off");
    } else if (key == "f11") {
        backend.toggleFullscreen(rt);
    } else if (key == "f12") {
        screenshot(rt, backend);
    }
}

}  // namespace fl::app
