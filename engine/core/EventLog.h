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
    // Keep only about the latest `count` events (0: all). A long run that
    // nobody will dump must not grow without end.
    void keepLatest(size_t count) { limit_ = count; }

private:
    uint64_t frame_ = 0;
    size_t limit_ = 0;
    std::vector<LoggedEvent> events_;
};

}  // namespace fl
