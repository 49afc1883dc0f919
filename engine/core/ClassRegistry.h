#pragma once
// Calling by name: each component class registers its name, factory, the
// fields a scene may set, and the operations that named messages, timed calls
// and routines may call.
//
//   void GameController::bind(ClassBinder<GameController>& c) {
//       c.order(-100);
//       c.field("speed", &GameController::speed);
//       c.op("throwArrow", &GameController::throwArrow);
//       c.op("bowswitcher", &GameController::bowswitcher);  // a Routine
//   }
//   FLETCHER_COMPONENT(GameController)
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"

namespace fl {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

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

private:
    StringMap<std::unique_ptr<ClassInfo>> classes_;
};

template <class T>
struct ClassInfoOf {
    static inline const ClassInfo* info = nullptr;
};

template <class T>
class ClassBinder {
public:
    explicit ClassBinder(ClassInfo& info) : info_(info) {}

    ClassBinder& order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }

    template <class F>
    ClassBinder& field(const std::string& name, F T::*member) {
        FieldInfo f;
        f.type = FieldCodec<F>::typeName();
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.write = [member](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*member); };
        info_.fields[name] = std::move(f);
        info_.fieldOrder.push_back(name);
        return *this;
    }

    ClassBinder& op(const std::string& name, void (T::*fn)()) {
        info_.operations[name].plain = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    ClassBinder& op(const std::string& name, Routine (T::*fn)()) {
        info_.operations[name].routine = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
bool registerComponentClass(const char* name) {
    ClassInfo& info = ClassRegistry::instance().add(name);
    info.create = [] { return std::make_unique<T>(); };
    ClassInfoOf<T>::info = &info;
    ClassBinder<T> binder(info);
    T::bind(binder);
    return true;
}

// The class info of an already registered type (used by addComponent<T>).
const ClassInfo& unregisteredClass(const char* typeName);
template <class T>
const ClassInfo& classInfoOf() {
    if (!ClassInfoOf<T>::info) return unregisteredClass(typeid(T).name());
    return *ClassInfoOf<T>::info;
}

}  // namespace fl

#define FLETCHER_COMPONENT(T) \
    [[maybe_unused]] static const bool fletcherRegistered_##T = ::fl::registerComponentClass<T>(#T);
