#pragma once
// Outside services the game calls: the advertising provider and the host
// platform. The runtime records every call in the event log; a platform
// layer that has the real service forwards it as well.
#include <string>
#include <string_view>

#include "engine/core/EventLog.h"

namespace fl {

class AdvertService {
public:
    virtual ~AdvertService() = default;
    // kind: "init", "request", "show-if-loaded" or "show"
    virtual void advert(std::string_view kind) = 0;
};

class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void call(std::string_view name, std::string_view arg) = 0;
    virtual void openUrl(std::string_view url) = 0;
};

class RecordedAdverts : public AdvertService {
public:
    explicit RecordedAdverts(EventLog& log) : log_(log) {}
    void advert(std::string_view kind) override { log_.add("advert", std::string(kind)); }

private:
    EventLog& log_;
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
