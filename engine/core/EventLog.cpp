#include "engine/core/EventLog.h"

namespace fl {

void EventLog::add(std::string kind, std::string name, std::optional<double> value, std::optional<std::string> arg) {
    events_.push_back({frame_, std::move(kind), std::move(name), value, std::move(arg)});
}

std::vector<LoggedEvent> EventLog::ofKind(const std::string& kind) const {
    std::vector<LoggedEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

}  // namespace fl
