#pragma once
// The run state: static fields of game classes that live for the whole run.
// Each is registered once by "Class.field" so the dump can show it and
// --state can set it before the first scene starts.
//
//   FLETCHER_RUN_STATE(GameController, gamePaused)
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"

namespace fl {

class RunStateRegistry {
public:
    struct Entry {
        std::function<nlohmann::json()> read;
        // Parses a command-line value; returns an error text, empty on success.
        std::function<std::string(std::string_view)> set;
        std::function<void()> reset;  // back to the value it had at registration
    };

    static RunStateRegistry& instance();
    void add(std::string key, Entry entry);
    const std::map<std::string, Entry>& entries() const { return entries_; }
    nlohmann::json dump() const;
    // "" on success, else why not.
    std::string set(std::string_view key, std::string_view value);
    void resetAll();

    template <class T>
    void addField(std::string key, T* field) {
        Entry e;
        e.read = [field] { return encode(*field); };
        e.set = [field](std::string_view text) { return parseInto(*field, text); };
        e.reset = [field, initial = *field] { *field = initial; };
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

template <class T>
bool registerRunState(const char* key, T* field) {
    RunStateRegistry::instance().addField(key, field);
    return true;
}

}  // namespace fl

#define FLETCHER_RUN_STATE(Class, field)                                                    \
    [[maybe_unused]] static const bool fletcherRunState_##Class##_##field =                 \
        ::fl::registerRunState(#Class "." #field, &Class::field);
