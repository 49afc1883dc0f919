/*
 * Holds the non-template half of the field codecs: the number check, the reference lookups and the
 * wording of their errors. Faults leave as LoadError, so a caller gets either a usable value or an
 * exception, never a null object or component.
 */
#include "engine/core/FieldCodec.h"

#include <cmath>

#include "engine/core/JsonFile.h"
#include "engine/core/SceneObject.h"

namespace fl::codec {

void fail(const std::string& expected, const nlohmann::json& got) {
    throw LoadError("expected " + expected + ", found " + briefJson(got));
}

float number(const nlohmann::json& j) {
    if (!j.is_number()) fail("a number", j);
    const double v = j.get<double>();
    if (!std::isfinite(v)) fail("a finite number", j);
    return static_cast<float>(v);
}

nlohmann::json nameOf(const SceneObject* obj) { return obj ? nlohmann::json(obj->name()) : nlohmann::json(); }
nlohmann::json nameOf(const Component* c) { return c ? nlohmann::json(c->object().name()) : nlohmann::json(); }

SceneObject* resolveObject(const std::string& path, LoadContext& ctx) {
    // An unset resolver counts as "not found" rather than throwing std::bad_function_call.
    SceneObject* obj = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!obj) throw LoadError("no object at \"" + path + "\"");
    return obj;
}

Component* componentOf(SceneObject* obj, const std::type_info& type,
                       const std::function<Component*(SceneObject*)>& pick) {
    Component* c = pick(obj);
    if (!c) throw LoadError("\"" + obj->path() + "\" has no component of the referenced kind");
    return c;
}

}  // namespace fl::codec
