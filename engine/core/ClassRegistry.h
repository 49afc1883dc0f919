#pragma once
// Calling by name: each component class is known by its name, factory, the
// fields a scene may set, and the operations that named messages, timed calls
// and routines may call. Classes fill their entry through ClassBinder
// (engine/core/ClassBinder.h), from their own .cpp file.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ClassInfoOf.h"
#include "engine/core/LoadContext.h"
#include "engine/core/StringMap.h"

namespace fl {

class Component;
class Routine;

struct FieldInfo {
    std::string type;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
};

struct OperationInfo {
    std::function<void(Component&)> plain;      // an ordinary operation
    std::function<Routine(Component&)> routine;  // an operation that is a step routine
};

struct ClassInfo {
    std::string name;
    int executionOrder = 0;  // lower runs earlier
    std::function<std::unique_ptr<Component>()> create;
    StringMap<FieldInfo> fields;
    std::vector<std::string> fieldOrder;
    StringMap<OperationInfo> operations;
    // Which per-frame hooks the class overrides: only those are visited.
    bool hasUpdate = false;
    bool hasGui = false;

    const OperationInfo* operation(std::string_view op) const {
        auto it = operations.find(op);
        return it == operations.end() ? nullptr : &it->second;
    }
};

class ClassRegistry {
public:
    static ClassRegistry& instance();
    ClassInfo& add(std::string name);
    const ClassInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;
    // Whether some registered class has this operation.
    bool anyClassHas(std::string_view op) const;

private:
    StringMap<std::unique_ptr<ClassInfo>> classes_;
};

}  // namespace fl
