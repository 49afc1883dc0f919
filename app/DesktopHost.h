#pragma once
// The host platform on the desktop. The advert call is only recorded. An
// address is recorded and, when launching is on (windowed runs), handed to
// the system's opener as a single argument with no shell in between; only
// http, https and file addresses are opened.
#include <string_view>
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

private:
    void reap();
    bool launch_;
    std::vector<pid_t> children_;
};

}  // namespace fl::app
