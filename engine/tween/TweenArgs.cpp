/*
 * Looks up tween arguments by name and hands out a value only as the kind it holds, so a missing
 * name and a wrong kind both come back empty.
 */
#include "engine/tween/TweenArgs.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"

namespace fl::tween {

// A null component still makes an Object value, holding a null handle.
Value::Value(const Component* c) : kind_(Kind::Object), object_(c ? &c->object() : nullptr) {}

std::optional<float> Value::number() const {
    if (kind_ != Kind::Number) return std::nullopt;
    return number_;
}

std::optional<Handle<SceneObject>> Value::object() const {
    if (kind_ != Kind::Object) return std::nullopt;
    return object_;
}

const Value* Args::find(std::string_view name) const {
    // Searches from the back so that later arguments win: after {"x", 1} and {"X", 2}, "x" finds
    // 2.
    for (auto it = args_.rbegin(); it != args_.rend(); ++it)
        if (equalNoCase(it->name, name)) return &it->value;
    return nullptr;
}

std::optional<float> Args::number(std::string_view name) const {
    const Value* v = find(name);
    return v ? v->number() : std::nullopt;
}

}  // namespace fl::tween
