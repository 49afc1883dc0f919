#pragma once
// What the game did that a player would notice or a host would receive:
// scene loads, sounds started, listener volume, advert requests, host calls.
// Headless runs dump it; tests read it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fl {

struct LoggedEvent {
    uint64_t frame = 0;
    std::string kind;  // "scene", "sound", "volume", "advert", "host"
    std::string name;
    std::optional<double> value;
    std::optional<std::string> arg;
};

class EventLog {
public:
    void setFrame(uint64_t frame) { frame_ = frame; }
    void add(std::string kind, std::string name, std::optional<double> value = {},
             std::optional<std::string> arg = {});
    const std::vector<LoggedEvent>& events() const { return events_; }
    std::vector<LoggedEvent> ofKind(const std::string& kind) const;
    void clear() { events_.clear(); }

private:
    uint64_t frame_ = 0;
    std::vector<LoggedEvent> events_;
};

}  // namespace fl
