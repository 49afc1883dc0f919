#pragma once
// The saved progress: a persistent key-value store of integers and texts.
// A key holds one type at a time; writing the other type replaces it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace fl {

using StoredValue = std::variant<int32_t, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // 0 when absent or when the key holds a text.
    virtual int32_t getInt(std::string_view key) const = 0;
    // Empty when absent or when the key holds an integer.
    virtual std::string getString(std::string_view key) const = 0;
    // Durable when the call returns.
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool has(std::string_view key) const = 0;
    // Every key present, in key order (for the dump).
    virtual std::map<std::string, StoredValue> all() const = 0;
};

}  // namespace fl
