#pragma once
// An animation state machine's definition (content/controllers/<name>.json):
// boolean parameters, states that play clips, and transitions between them.
//
//   {
//     "layer": "Base Layer",                   optional; the default
//     "parameters": {"handUp": false, "handDown": false},
//     "defaultState": "idle",                  optional; default the first state
//     "states": [{"name": "idle", "clip": "HandIdle", "speed": 1}],
//     "transitions": [
//       {"from": "idle", "to": "draw", "when": {"handUp": true}, "duration": 0.1},
//       {"from": "draw", "to": "bowShaking", "exitTime": 1.0, "duration": 0.05},
//       {"from": "*", "to": "idle", "when": {"reset": true}}
//     ]
//   }
//
// A transition fires when every condition in "when" holds and, if it has an
// "exitTime", once the source state's normalized time (its seconds over its
// clip's length; a state without a clip counts 1 s) has reached it (for a
// looping clip: crossed it in some pass). It needs a condition or an exit
// time. "duration" is the blend in seconds (default 0.1). "from": "*" is any
// state. Transitions are tried in file order, those of the current state
// before the any-state ones.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fl::anim {

struct StateDef {
    std::string name;
    std::string clip;  // empty: holds the pose
    float speed = 1;
    int32_t fullNameHash = 0;  // of "<layer>.<name>"
};

struct Condition {
    int parameter = 0;
    bool value = true;
};

struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float duration = 0.1f;
};

struct Controller {
    std::string name;
    std::string layer = "Base Layer";
    std::vector<std::string> parameters;
    std::vector<bool> defaults;
    std::vector<StateDef> states;
    int defaultState = 0;
    std::vector<Transition> transitions;

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
};

// Throws LoadError naming the file and the field.
std::shared_ptr<const Controller> parseController(const nlohmann::json& j, const std::string& name,
                                                  const std::string& file);
std::shared_ptr<const Controller> loadControllerFile(const std::filesystem::path& file, const std::string& name);

}  // namespace fl::anim
