#include "engine/core/EventLog.h"

namespace fl {

void EventLog::add(std::string kind, std::string name, std::optional<double> value, std::optional<std::string> arg) {
    events_.push_back({frame_, std::move(kind), std::move(name), value, std::move(arg)});
    // Dropped in halves, so each event costs a constant share of the copying.
    if (limit_ && events_.size() >= 2 * limit_)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(events_.size() - limit_));
}

std::vector<LoggedEvent> EventLog::ofKind(const std::string& kind) const {
    std::vector<LoggedEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

}  // namespace fl
