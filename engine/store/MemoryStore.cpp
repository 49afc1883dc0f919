/*
 * Keeps the values in one ordered map: typed reads go through find and both setters through set,
 * so a key has a single entry of either type.
 */
#include "engine/store/MemoryStore.h"

#include <utility>

namespace fl {

// The pointer aims into the map itself; adding other keys does not move it, and setting this key
// again changes what it shows.
const StoredValue* MemoryStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int32_t MemoryStore::getInt(std::string_view key) const {
    const StoredValue* v = find(key);
    // get_if gives null for the other type, so a stored text "12" reads as 0, not 12.
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : 0;
}

std::string MemoryStore::getString(std::string_view key) const {
    const StoredValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

void MemoryStore::set(std::string_view key, StoredValue value) {
    // Searching by view first builds a std::string only for a new key.
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void MemoryStore::setInt(std::string_view key, int32_t value) { set(key, StoredValue(value)); }

void MemoryStore::setString(std::string_view key, std::string_view value) {
    set(key, StoredValue(std::in_place_type<std::string>, value));
}

bool MemoryStore::has(std::string_view key) const { return find(key) != nullptr; }

std::map<std::string, StoredValue> MemoryStore::all() const {
    // Copied as a range because the two map types differ in comparator; the key order is the same.
    return {values_.begin(), values_.end()};
}

}  // namespace fl
