/*
 * Turns a controller's JSON into a Controller whose transitions refer to states and parameters by
 * index. parseController reads the sections in a fixed order: the layer first, since state hashes
 * include it, then parameters and states, and last the default state and the transitions, which
 * refer back to them. The first bad field ends the parse through fail, which does not return, so
 * the caller gets a complete Controller or none.
 */
#include "engine/anim/Controller.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Clip.h"
#include "engine/anim/StringHash.h"
#include "engine/core/JsonFile.h"

namespace fl::anim {

using detail::fail;

int Controller::parameterIndex(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == n) return static_cast<int>(i);
    return -1;
}

// Here -1 means not found, while in Transition::from it means any state, so a result must be
// checked before it is stored there.
int Controller::stateIndex(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const Controller> parseController(const nlohmann::json& j, const std::string& name,
                                                  const std::string& file) {
    if (!j.is_object()) fail(file, "(top)", "expected an object, got " + briefJson(j));
    auto c = std::make_shared<Controller>();
    c->name = name;
    // The JSON is const, and operator[] on a const object needs an existing key, so contains comes
    // first here and below.
    if (j.contains("layer")) {
        if (!j["layer"].is_string()) fail(file, "layer", "expected a text, got " + briefJson(j["layer"]));
        c->layer = j["layer"].get<std::string>();
    }
    if (j.contains("parameters")) {
        const auto& p = j["parameters"];
        if (!p.is_object()) fail(file, "parameters", "expected an object of name: true or false, got " + briefJson(p));
        // nlohmann::json keeps object keys sorted by default, so indexes follow the alphabet and
        // not the file: handDown gets 0 and handUp gets 1, whichever is written first.
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (!it.value().is_boolean())
                fail(file, "parameters." + it.key(), "expected true or false (parameters are booleans), got " + briefJson(it.value()));
            // parameters and defaults grow side by side; an index into one is valid for the other.
            c->parameters.push_back(it.key());
            c->defaults.push_back(it.value().get<bool>());
        }
    }
    if (!j.contains("states")) fail(file, "states", "missing");
    const auto& states = j["states"];
    // Requiring one state keeps the default index 0 valid when "defaultState" is left out.
    if (!states.is_array() || states.empty()) fail(file, "states", "expected a list of at least one state, got " + briefJson(states));
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& s = states[i];
        const std::string at = "states[" + std::to_string(i) + "]";
        if (!s.is_object()) fail(file, at, "expected an object, got " + briefJson(s));
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            fail(file, at + ".name", "expected a state name");
        StateDef d;
        d.name = s["name"].get<std::string>();
        // d is not in the list yet, so it is compared with the earlier states only. Names must be
        // unique because a reference finds the first match.
        if (c->stateIndex(d.name) >= 0) fail(file, at + ".name", "a second state named \"" + d.name + "\"");
        if (s.contains("clip")) {
            if (!s["clip"].is_string()) fail(file, at + ".clip", "expected a clip name, got " + briefJson(s["clip"]));
            d.clip = s["clip"].get<std::string>();
        }
        if (s.contains("speed")) {
            if (!s["speed"].is_number()) fail(file, at + ".speed", "expected a number, got " + briefJson(s["speed"]));
            d.speed = s["speed"].get<float>();
        }
        // With the default layer, state idle hashes the text "Base Layer.idle". Putting the text
        // together differently would change the numbers game code may have kept.
        d.fullNameHash = stringToHash(c->layer + "." + d.name);
        c->states.push_back(std::move(d));
    }
    // "*" stands for any state only where allowAny is set, which is "from". In "defaultState" and
    // "to" it is looked up like any other name.
    auto stateRef = [&](const nlohmann::json& v, const std::string& field, bool allowAny) {
        if (!v.is_string()) fail(file, field, "expected a state name, got " + briefJson(v));
        const std::string n = v.get<std::string>();
        if (allowAny && n == "*") return -1;
        const int idx = c->stateIndex(n);
        if (idx < 0) fail(file, field, "no state named \"" + n + "\"");
        return idx;
    };
    if (j.contains("defaultState")) c->defaultState = stateRef(j["defaultState"], "defaultState", false);
    if (j.contains("transitions")) {
        const auto& list = j["transitions"];
        if (!list.is_array()) fail(file, "transitions", "expected a list, got " + briefJson(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& t = list[i];
            const std::string at = "transitions[" + std::to_string(i) + "]";
            if (!t.is_object()) fail(file, at, "expected an object, got " + briefJson(t));
            Transition tr;
            if (!t.contains("from")) fail(file, at + ".from", "missing");
            if (!t.contains("to")) fail(file, at + ".to", "missing");
            tr.from = stateRef(t["from"], at + ".from", true);
            tr.to = stateRef(t["to"], at + ".to", false);
            if (t.contains("when")) {
                const auto& w = t["when"];
                if (!w.is_object()) fail(file, at + ".when", "expected an object of parameter: true or false, got " + briefJson(w));
                for (auto it = w.begin(); it != w.end(); ++it) {
                    const int p = c->parameterIndex(it.key());
                    if (p < 0) fail(file, at + ".when." + it.key(), "no parameter of that name");
                    if (!it.value().is_boolean())
                        fail(file, at + ".when." + it.key(), "expected true or false, got " + briefJson(it.value()));
                    tr.conditions.push_back({p, it.value().get<bool>()});
                }
            }
            if (t.contains("exitTime")) {
                // The type test comes first because get<float> on a text throws the JSON library's
                // own error, without the file and field. There is no upper limit, so 1.5 is
                // accepted.
                if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0)
                    fail(file, at + ".exitTime", "expected a normalized time (0 or more), got " + briefJson(t["exitTime"]));
                tr.exitTime = t["exitTime"].get<float>();
            }
            if (t.contains("duration")) {
                if (!t["duration"].is_number() || t["duration"].get<float>() < 0)
                    fail(file, at + ".duration", "expected seconds (0 or more), got " + briefJson(t["duration"]));
                tr.duration = t["duration"].get<float>();
            }
            // The exit time is tested for presence, not value: an "exitTime" of 0 is enough, while
            // an empty "when" object is not.
            if (tr.conditions.empty() && !tr.exitTime) fail(file, at, "needs a \"when\" condition or an \"exitTime\"");
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

// The path is used to read the file and to name it in errors; the controller's own name comes from
// the caller.
std::shared_ptr<const Controller> loadControllerFile(const std::filesystem::path& file, const std::string& name) {
    return parseController(readJsonFile(file, file.string()), name, file.string());
}

}  // namespace fl::anim
