/*
 * Carries out named key commands and display requests by calling into the game, the backend or the
 * pointer. Where a key stands for pressing a button, applyKey hands a point to the TapInjector,
 * whose later polls play it as a press and a release, so the button sees ordinary pointer input.
 * Screenshots are written under a temporary name first and then linked to a free final name;
 * sharing a result builds on the same path and adds the clipboard and a notice.
 */
#include "app/KeyCommands.h"

#include <SDL.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app/Backend.h"
#include "app/WindowSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/XdgDirs.h"
#include "game/ui/Focus.h"
#include "game/ui/Notice.h"
#include "game/menus/DesktopKeys.h"
#include "game/state/Language.h"

namespace fl::app {

namespace fs = std::filesystem;

// The release is handled before a new press, so the two halves of one tap fall in separate polls:
// a tap asked for before frame 10 goes down in 10 and up in 11. Another tap asked for in between
// lifts the first and presses the second in frame 11. Swapping the blocks would release a tap in
// the poll that pressed it.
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
    // The desktop's pictures folder when it names one (XDG_PICTURES_DIR, or
    // user-dirs.dirs), else ~/Pictures when it is there.
    if (const std::string named = platform::xdgUserDir("XDG_PICTURES_DIR"); !named.empty()) return named;
    const std::string home = platform::homeFolder();
    const fs::path pictures = fs::path(home) / "Pictures";
    std::error_code ec;
    if (!home.empty() && fs::is_directory(pictures, ec)) return pictures.string();
    const std::string data = platform::xdgPath("XDG_DATA_HOME", ".local/share", "fletcher/screenshots");
    // With no data folder either, the path is relative to the working directory.
    return data.empty() ? "screenshots" : data;
}

namespace {
// The picture is written under a name of its own, then linked to the first
// free "fletcher-<time>[-N].png": several in one second each get a file, and
// no picture already in the folder is ever overwritten.
std::optional<std::string> keepUnderFreeName(const fs::path& folder, const std::string& stamp,
                                             const std::string& written) {
    for (int n = 1; n < 1000; ++n) {
        char name[64];
        if (n == 1) std::snprintf(name, sizeof name, "fletcher-%s.png", stamp.c_str());
        else std::snprintf(name, sizeof name, "fletcher-%s-%d.png", stamp.c_str(), n);
        const fs::path path = folder / name;
        // link fails with EEXIST when the name is taken, so testing and claiming the name are one
        // step, with no gap for another process. Any other error would recur for the next number
        // too, so the search ends there.
        if (::link(written.c_str(), path.c_str()) == 0) return path.string();
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> screenshot(Runtime& rt, Backend& backend) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const fs::path folder = screenshotFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The process id keeps two running copies from writing to the same temporary file.
    const std::string written = (folder / (".fletcher-screenshot-" + std::to_string(::getpid()) + ".png")).string();
    std::optional<std::string> kept;
    if (backend.screenshot(rt, written)) kept = keepUnderFreeName(folder, stamp, written);
    // Runs on success and failure alike. After a successful link the picture lives on under its
    // final name, as only the temporary one goes.
    fs::remove(written, ec);
    if (kept) log::info("screenshot saved to ", *kept);
    else log::warn("screenshot: cannot write into ", folder.string());
    return kept;
}
}  // namespace

void shareResult(const std::string& text, Runtime& rt, Backend& backend) {
    const std::optional<std::string> picture = screenshot(rt, backend);
    // Without SDL's video part running there is no clipboard to use, and the notice then leaves
    // out the copied part.
    const bool copied = SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
    std::string said = picture ? game::i18n::format(rt, "Picture saved: {0}", {fs::path(*picture).filename().string()})
                               : game::i18n::tr(rt, "No picture in this run");
    if (copied) said += game::i18n::tr(rt, " \u00B7 result copied");
    game::Notice::show(rt, said);
}

void applyDisplayCall(const std::string& name, const std::string& arg, Runtime& rt, Backend& backend) {
    if (name == "fullscreen") {
        backend.toggleFullscreen(rt);
    } else if (name == "quality") {
        // Checked first because strtof would turn unknown text into 0 without a complaint.
        if (!isQuality(arg)) return;
        if (arg == "auto") backend.setRenderQuality(1, true);
        else backend.setRenderQuality(std::strtof(arg.c_str(), nullptr), false);
    }
}

// Each command tries its most specific use first, and the order matters: escape reaches the back
// button only when closePage and togglePause both return false. Enter likewise asks confirm, then
// the help card, then the focused control. Names not listed here are ignored.
void applyKey(const std::string& key, Runtime& rt, Backend& backend, TapInjector& taps) {
    if (key == "p") {
        game::keys::togglePause(rt);
    } else if (key == "escape") {
        // A page over the screen goes first, then the pause, then a page back.
        if (!game::keys::closePage(rt) && !game::keys::togglePause(rt))
            if (const auto at = game::keys::backButton(rt)) taps.tap(*at);
    } else if (key == "m") {
        log::info(game::keys::toggleSound(rt) ? "sound on" : "sound off");
    } else if (key == "enter") {
        // The button play waits on, else the focused one, pressed as a tap.
        if (!game::keys::confirm(rt)) {
            // At most one tap is sent; the focus is consulted only when no help card gives a
            // point.
            std::optional<Vec2> at = game::keys::helpCard(rt);
            if (!at) at = game::Focus::pressPoint(rt);
            if (at) taps.tap(*at);
        }
    } else if (key == "up" || key == "down" || key == "left" || key == "right") {
        // In play the arrows aim (they are held, not pressed); elsewhere they move the focus.
        if (!game::keys::playGoingOn(rt))
            game::Focus::move(rt, key == "up"     ? game::Focus::Direction::Up
                                  : key == "down" ? game::Focus::Direction::Down
                                  : key == "left" ? game::Focus::Direction::Left
                                                  : game::Focus::Direction::Right);
    } else if (key == "focusout") {
        game::keys::pauseForFocusLoss(rt);
    } else if (key == "f11") {
        backend.toggleFullscreen(rt);
    } else if (key == "f12") {
        screenshot(rt, backend);
    }
}

}  // namespace fl::app
