#pragma once
// The run state: plain structs of the game (the shot, the level, the menus,
// the range) that live for the whole run across scene loads, one of each,
// owned by the runtime. Each field is registered once under the key
// "Class.field" that dumps, --state and tools outside the code know it by:
//
//   registerRunStateField("GameController.gamePaused", &ShotState::gamePaused);
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"

namespace fl {

// One value of each run-state struct, made (with its defaults) when first
// asked for. Found by a number each struct type draws at start-up, not by
// a map search: game code reads run state many times a frame.
class RunState {
public:
    RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;
    ~RunState();

    template <class T>
    T& get() {
        const size_t id = idOf<T>;
        if (id < parts_.size() && parts_[id].value) return *static_cast<T*>(parts_[id].value);
        return make<T>(id);
    }

private:
    struct Part {
        void* value = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static size_t nextId();
    template <class T>
    static inline const size_t idOf = nextId();
    // The first access only: kept out of get(), which game code inlines.
    template <class T>
    [[gnu::noinline]] T& make(size_t id) {
        if (id >= parts_.size()) parts_.resize(id + 1);
        T* value = new T();
        parts_[id] = {value, [](void* v) { delete static_cast<T*>(v); }};
        return *value;
    }
    std::vector<Part> parts_;
};

class RunStateRegistry {
public:
    struct Entry {
        std::function<nlohmann::json(RunState&)> read;
        // Parses a command-line value; returns an error text, empty on success.
        std::function<std::string(RunState&, std::string_view)> set;
    };

    static RunStateRegistry& instance();
    void add(std::string key, Entry entry);
    const std::map<std::string, Entry>& entries() const { return entries_; }
    nlohmann::json dump(RunState& state) const;
    // "" on success, else why not.
    std::string set(RunState& state, std::string_view key, std::string_view value);

    template <class S, class F>
    void addField(std::string key, F S::*member) {
        Entry e;
        e.read = [member](RunState& rs) { return encode(rs.get<S>().*member); };
        e.set = [member](RunState& rs, std::string_view text) { return parseInto(rs.get<S>().*member, text); };
        add(std::move(key), std::move(e));
    }

private:
    template <class T> static nlohmann::json encode(const T& v) {
        if constexpr (requires { FieldCodec<T>::write(v); }) return FieldCodec<T>::write(v);
        else if constexpr (requires { v.size(); v[0]; }) {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& e : v) out.push_back(encode(e));
            return out;
        } else return nlohmann::json(v);
    }
    static std::string parseInto(bool& v, std::string_view t);
    static std::string parseInto(int32_t& v, std::string_view t);
    static std::string parseInto(float& v, std::string_view t);
    static std::string parseInto(std::string& v, std::string_view t);
    template <class T> static std::string parseInto(T&, std::string_view) {
        return "this field holds references and cannot be set from the command line";
    }

    std::map<std::string, Entry> entries_;
};

template <class S, class F>
bool registerRunStateField(const char* key, F S::*member) {
    RunStateRegistry::instance().addField(key, member);
    return true;
}

}  // namespace fl
