#pragma once
// The host platform on the desktop. The advert call is only recorded. An
// address is recorded and, when launching is on (windowed runs), handed to
// the system's opener as a single argument with no shell in between; only
// http, https and file addresses are opened.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <sys/types.h>
#include <vector>

#include "engine/core/Services.h"

namespace fl::app {

// http://, https:// or file:// (any letter case), with no control characters.
bool isOpenableAddress(std::string_view url);

class DesktopHost : public RecordedHost {
public:
    DesktopHost(EventLog& log, bool launch) : RecordedHost(log), launch_(launch) {}
    ~DesktopHost() override;
    void openUrl(std::string_view url) override;
    // Recorded, and kept for the main loop, which takes the picture once the
    // frame is drawn and puts the line on the clipboard.
    void share(std::string_view text) override;
    std::optional<std::string> takeShare() { return std::exchange(share_, std::nullopt); }
    // The display calls ("fullscreen", "quality") are the window's business:
    // recorded, and kept for the main loop as name and argument.
    void call(std::string_view name, std::string_view arg) override;
    std::vector<std::pair<std::string, std::string>> takeDisplayCalls() { return std::exchange(display_, {}); }

private:
    void reap();
    bool launch_;
    std::vector<pid_t> children_;
    std::optional<std::string> share_;
    std::vector<std::pair<std::string, std::string>> display_;
};

}  // namespace fl::app
