#pragma once
// A map keyed by name that looks up string_views without making a string.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fl {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}  // namespace fl
