#pragma once
// The host platform the game calls out to: its advert call and opening an
// address. The runtime records every call in the event log; a platform
// layer that can do more (open a browser) builds on RecordedHost.
#include <string>
#include <string_view>

#include "engine/core/EventLog.h"

namespace fl {

class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void call(std::string_view name, std::string_view arg) = 0;
    virtual void openUrl(std::string_view url) = 0;
    // The player shares a result: a picture of the screen and this line.
    virtual void share(std::string_view text) { call("share", text); }
};

class RecordedHost : public HostActivity {
public:
    explicit RecordedHost(EventLog& log) : log_(log) {}
    void call(std::string_view name, std::string_view arg) override {
        log_.add("host", std::string(name), {}, std::string(arg));
    }
    void openUrl(std::string_view url) override { log_.add("host", "url", {}, std::string(url)); }

private:
    EventLog& log_;
};

}  // namespace fl
