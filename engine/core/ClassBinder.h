#pragma once
// The one way a component class registers: a bind function that lists its
// execution order, the fields a scene may set (with load-time checks), its
// run-state fields and its operations. Include this from the class's .cpp.
//
//   void GameController::bind(fl::ClassBinder<GameController>& c) {
//       c.order(-100);
//       c.field("speed", &GameController::speed);
//       c.state("gamePaused", &GameController::gamePaused);  // "GameController.gamePaused"
//       c.op("throwArrow", &GameController::throwArrow);
//       c.op("bowswitcher", &GameController::bowswitcher);  // a Routine
//   }
//   FLETCHER_COMPONENT(GameController)
#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"
#include "engine/core/RunState.h"

namespace fl {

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

    // One element of an array member, under its own name ("lock1", "lock2", ...).
    template <class F, size_t N>
    ClassBinder& fieldAt(const std::string& name, std::array<F, N> T::*member, size_t index) {
        FieldInfo f;
        f.type = FieldCodec<F>::typeName();
        f.read = [member, index](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<F>::read((static_cast<T&>(c).*member).at(index), j, ctx);
        };
        f.write = [member, index](const Component& c) {
            return FieldCodec<F>::write((static_cast<const T&>(c).*member).at(index));
        };
        info_.fields[name] = std::move(f);
        info_.fieldOrder.push_back(name);
        return *this;
    }

    // A check of a field, run once the whole tree is read (so it may look at
    // the component's other fields): a non-empty answer is a load error that
    // names the file, object, class and field.
    ClassBinder& check(const std::string& name, std::string (T::*problem)() const) {
        FieldInfo& f = info_.fields.at(name);
        f.read = [inner = f.read, problem](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            inner(c, j, ctx);
            const T* self = static_cast<const T*>(&c);
            ctx.fixups.push_back([self, problem] {
                const std::string why = (self->*problem)();
                if (!why.empty()) throw LoadError(why);
            });
        };
        return *this;
    }

    // A field of a run-state struct (the runtime holds one of each for the
    // whole run), dumped and settable as "Class.name" under this class's name.
    template <class S, class F>
    ClassBinder& state(const std::string& name, F S::*field) {
        RunStateRegistry::instance().addField(info_.name + "." + name, field);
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
    // An operation that returns what it made: called by name, the result is dropped.
    template <class R>
        requires(!std::is_void_v<R> && !std::is_same_v<R, Routine>)
    ClassBinder& op(const std::string& name, R (T::*fn)()) {
        info_.operations[name].plain = [fn](Component& c) { (void)(static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
bool registerComponentClass(const char* name) {
    ClassInfo& info = ClassRegistry::instance().add(name);
    info.create = [] { return std::make_unique<T>(); };
    info.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    info.hasGui = !std::is_same_v<decltype(&T::gui), void (Component::*)(Gui&)>;
    // One C++ class may serve under several contract names; code that adds
    // it by type gets the first.
    if (!ClassInfoOf<T>::info) ClassInfoOf<T>::info = &info;
    ClassBinder<T> binder(info);
    T::bind(binder);
    return true;
}

}  // namespace fl

// Registers a class under its own name, the name scene files use.
#define FLETCHER_COMPONENT(T) \
    [[maybe_unused]] static const bool fletcherRegistered_##T = ::fl::registerComponentClass<T>(#T);
// Registers a class under the name scene files, messages and run-state keys
// use, where that name would mislead as a C++ name. Repeatable.
#define FLETCHER_COMPONENT_AS(T, contractName) \
    FLETCHER_COMPONENT_AS_AT(T, contractName, __COUNTER__)
#define FLETCHER_COMPONENT_AS_AT(T, contractName, n) FLETCHER_COMPONENT_AS_JOIN(T, contractName, n)
#define FLETCHER_COMPONENT_AS_JOIN(T, contractName, n) \
    [[maybe_unused]] static const bool fletcherRegistered_##n = ::fl::registerComponentClass<T>(contractName);
