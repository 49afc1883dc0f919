/*
 * Keeps one value per run-state struct and lets outside callers read and change fields by text
 * key. RunStateRegistry finds the entry for a key and calls its stored function, which fetches the
 * struct from the given RunState and passes the field to the matching parseInto. Each parseInto
 * writes the field only once the whole text has been accepted, so a refused value leaves it as it
 * was.
 */
#include "engine/core/RunState.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace fl {

RunState::~RunState() {
    // Slots can be empty: if the first struct asked for drew number 3, make() sized the list to 4
    // and left 0 to 2 null.
    for (Part& p : parts_)
        if (p.value) p.destroy(p.value);
}

size_t RunState::nextId() {
    static std::atomic<size_t> next{0};
    return next++;
}

RunStateRegistry& RunStateRegistry::instance() {
    static RunStateRegistry registry;
    return registry;
}

void RunStateRegistry::add(std::string key, Entry entry) {
    // The key is copied, not moved, because the error text still needs it. A duplicate leaves the
    // first entry in place.
    if (!entries_.emplace(key, std::move(entry)).second)
        throw std::logic_error("run-state field registered twice: " + key);
}

nlohmann::json RunStateRegistry::dump(RunState& state) const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, e] : entries_) out[key] = e.read(state);
    return out;
}

std::string RunStateRegistry::set(RunState& state, std::string_view key, std::string_view value) {
    auto it = entries_.find(std::string(key));
    if (it == entries_.end()) return "no run-state field \"" + std::string(key) + "\"";
    return it->second.set(state, value);
}

std::string RunStateRegistry::parseInto(bool& v, std::string_view t) {
    if (t == "true" || t == "1") v = true;
    else if (t == "false" || t == "0") v = false;
    else return "expected true or false, found \"" + std::string(t) + "\"";
    return {};
}

std::string RunStateRegistry::parseInto(int32_t& v, std::string_view t) {
    int32_t x = 0;
    // "12a" stops at the "a" and 2147483648 is out of range; both are refused.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
    if (ec != std::errc() || end != t.data() + t.size())
        return "expected a 32-bit whole number, found \"" + std::string(t) + "\"";
    v = x;
    return {};
}

std::string RunStateRegistry::parseInto(float& v, std::string_view t) {
    try {
        size_t used = 0;
        const std::string s(t);
        const float x = std::stof(s, &used);
        // stof reads 3 characters of "1.5x" and also takes "inf" and "nan"; this throw sends them
        // to the same error text as its own exceptions.
        if (used != s.size() || !std::isfinite(x)) throw std::invalid_argument("");
        v = x;
    } catch (const std::exception&) {
        return "expected a number, found \"" + std::string(t) + "\"";
    }
    return {};
}

std::string RunStateRegistry::parseInto(std::string& v, std::string_view t) {
    v = std::string(t);
    return {};
}

}  // namespace fl
