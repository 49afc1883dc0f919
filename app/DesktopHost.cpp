/*
 * Passes each request to RecordedHost first, then acts on it or keeps it: an address goes to a
 * child process, while a share or display call waits in a member until the caller takes it. Ended
 * children are collected without waiting, before the next launch and at destruction.
 */
#include "app/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"

extern "C" char** environ;  // as <unistd.h> declares it, where it does

namespace fl::app {

bool isOpenableAddress(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("file://", 0) == 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
    return scheme && clean;
}

DesktopHost::~DesktopHost() { reap(); }

void DesktopHost::reap() {
    // With WNOHANG, 0 means the child still runs and stays listed; its pid (ended) or -1 (error)
    // drops it.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void DesktopHost::openUrl(std::string_view url) {
    // Recorded before the check, so a refused address is logged too.
    RecordedHost::openUrl(url);
    if (!isOpenableAddress(url)) {
        log::warn("not opening \"", url, "\": only http, https and file addresses are opened");
        return;
    }
    if (!launch_) return;
#ifdef __EMSCRIPTEN__
    // In a browser the page opens it, in a tab of its own; the address goes
    // across as a string, never as script.
    const std::string address(url);
    EM_ASM({ if (typeof window !== "undefined") window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
#else
    reap();
    std::string opener = "xdg-open", address(url);
    char* argv[] = {opener.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log::warn("could not start xdg-open for \"", url, "\"");
        return;
    }
    children_.push_back(pid);
#endif
}

void DesktopHost::call(std::string_view name, std::string_view arg) {
    RecordedHost::call(name, arg);
    if (name == "fullscreen" || name == "quality") display_.emplace_back(name, arg);
}

void DesktopHost::share(std::string_view text) {
    RecordedHost::call("share", text);
    // A second share before takeShare replaces the first; display calls queue instead.
    share_ = std::string(text);
}

}  // namespace fl::app
