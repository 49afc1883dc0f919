#pragma once
// Saved progress kept only in memory: for runs that must not touch the disk,
// for tests, and as the read cache in front of SqliteStore.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace fl {

class MemoryStore final : public KeyValueStore {
public:
    // Transparent comparator so lookups by string_view don't allocate.
    using Values = std::map<std::string, StoredValue, std::less<>>;

    int32_t getInt(std::string_view key) const override;
    std::string getString(std::string_view key) const override;
    void setInt(std::string_view key, int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool has(std::string_view key) const override;
    std::map<std::string, StoredValue> all() const override;

    // Stores either type; the key's previous value, of any type, is replaced.
    void set(std::string_view key, StoredValue value);
    const StoredValue* find(std::string_view key) const;
    const Values& values() const { return values_; }

private:
    Values values_;
};

}  // namespace fl
