/*
 * Converts component fields to and from JSON, with the codec picked at compile time from the
 * field's C++ type. The scalar, text and fixed-size codecs check the JSON value and assign the
 * field at once, handing a mismatch to codec::fail, which does not return. List codecs pass each
 * element to the codec of its own type, so lists can nest. References cannot be settled while the
 * tree is still being built, so their codec queues a closure in the shared LoadContext, and the
 * field is filled when that closure runs.
 */
#pragma once
// How scene files set component fields: one codec per field type. Only
// .cpp files include this (it brings the whole JSON library).
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace fl {

class Component;

// Declared but never defined, so a field whose type has no codec stops the build instead of
// failing at load. Enable exists only so that a specialization can be limited by a condition, as
// the one for enumerations is.
template <class T, class Enable = void>
struct FieldCodec;

namespace codec {
[[noreturn]] void fail(const std::string& expected, const nlohmann::json& got);
float number(const nlohmann::json& j);
// The length must match exactly: numbers<3> refuses [1, 2] and [1, 2, 3, 4] alike, so no component
// is silently defaulted or dropped. The text in what describes the expected shape for the error.
template <int N>
std::array<float, N> numbers(const nlohmann::json& j, const char* what) {
    if (!j.is_array() || j.size() != N) fail(what, j);
    std::array<float, N> out{};
    for (int i = 0; i < N; ++i) out[i] = number(j[i]);
    return out;
}
nlohmann::json nameOf(const SceneObject* obj);
nlohmann::json nameOf(const Component* c);
SceneObject* resolveObject(const std::string& path, LoadContext& ctx);
// Takes the wanted class as a type_info and a lookup function, so this declaration need not be a
// template. The result is only a Component*, and the caller casts it back to the class it asked
// for.
Component* componentOf(SceneObject* obj, const std::type_info& type,
                       const std::function<Component*(SceneObject*)>& pick);
}  // namespace codec

template <> struct FieldCodec<bool> {
    static const char* typeName() { return "bool"; }
    static void read(bool& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) codec::fail("true or false", j);
        v = j.get<bool>();
    }
    static nlohmann::json write(bool v) { return v; }
};

template <> struct FieldCodec<int32_t> {
    static const char* typeName() { return "int"; }
    static void read(int32_t& v, const nlohmann::json& j, LoadContext&) {
        // Tests how the number was parsed, not its value: 3 passes, but 3.0 is held as floating
        // point and is refused just like 3.5.
        if (!j.is_number_integer()) codec::fail("a whole number", j);
        const int64_t x = j.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) codec::fail("a 32-bit whole number", j);
        v = static_cast<int32_t>(x);
    }
    static nlohmann::json write(int32_t v) { return v; }
};

template <> struct FieldCodec<float> {
    static const char* typeName() { return "float"; }
    static void read(float& v, const nlohmann::json& j, LoadContext&) { v = codec::number(j); }
    static nlohmann::json write(float v) { return v; }
};

template <> struct FieldCodec<std::string> {
    static const char* typeName() { return "string"; }
    static void read(std::string& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) codec::fail("a text", j);
        v = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

template <> struct FieldCodec<Vec2> {
    static const char* typeName() { return "vec2"; }
    static void read(Vec2& v, const nlohmann::json& j, LoadContext&) {
        auto a = codec::numbers<2>(j, "[x, y]");
        v = {a[0], a[1]};
    }
    // A braced list of plain numbers becomes a JSON array, the same shape that read accepts.
    static nlohmann::json write(const Vec2& v) { return {v.x, v.y}; }
};

template <> struct FieldCodec<Vec3> {
    static const char* typeName() { return "vec3"; }
    static void read(Vec3& v, const nlohmann::json& j, LoadContext&) {
        auto a = codec::numbers<3>(j, "[x, y, z]");
        v = {a[0], a[1], a[2]};
    }
    static nlohmann::json write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

template <> struct FieldCodec<Vec4> {
    static const char* typeName() { return "vec4"; }
    static void read(Vec4& v, const nlohmann::json& j, LoadContext&) {
        auto a = codec::numbers<4>(j, "[r, g, b, a]");
        v = {a[0], a[1], a[2], a[3]};
    }
    static nlohmann::json write(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

template <> struct FieldCodec<Rect> {
    static const char* typeName() { return "rect"; }
    static void read(Rect& v, const nlohmann::json& j, LoadContext&) {
        auto a = codec::numbers<4>(j, "[x, y, width, height]");
        v = {a[0], a[1], a[2], a[3]};
    }
    static nlohmann::json write(const Rect& v) { return {v.x, v.y, v.width, v.height}; }
};

// A fixed run of numbers ("N numbers").
template <size_t N> struct FieldCodec<std::array<float, N>> {
    // The string is static, one for each N, so the returned pointer stays valid after the call.
    static const char* typeName() {
        static const std::string name = std::to_string(N) + " numbers";
        return name.c_str();
    }
    static void read(std::array<float, N>& v, const nlohmann::json& j, LoadContext&) {
        static const std::string what = "a list of " + std::to_string(N) + " numbers";
        v = codec::numbers<static_cast<int>(N)>(j, what.c_str());
    }
    static nlohmann::json write(const std::array<float, N>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (float x : v) out.push_back(x);
        return out;
    }
};

// An enumeration spelled by name (see EnumNames.h).
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* typeName() { return "name"; }
    static void read(E& v, const nlohmann::json& j, LoadContext&) {
        // A value that is not text takes the same path as an unknown name, so both errors list the
        // accepted names, such as "box or sphere". The match is exact, including case.
        const auto found = j.is_string() ? enumFromName<E>(j.get<std::string>()) : std::nullopt;
        if (!found) codec::fail(enumChoices<E>(), j);
        v = *found;
    }
    static nlohmann::json write(E v) { return enumName(v); }
};

// A reference to a scene object or to a component on one, written as the
// object's path (null for none).
template <class T> struct FieldCodec<Handle<T>> {
    static const char* typeName() { return std::is_same_v<T, SceneObject> ? "object" : "component"; }
    static void read(Handle<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) codec::fail("an object path or null", j);
        const std::string path = j.get<std::string>();
        Handle<T>* slot = &v;
        // Until this runs the field keeps its earlier value. The path is copied, but the field is
        // held by address and the context by reference, so neither may move or be destroyed before
        // the fix-ups have run.
        ctx.fixups.push_back([slot, path, &ctx] {
            SceneObject* obj = codec::resolveObject(path, ctx);
            if constexpr (std::is_same_v<T, SceneObject>) {
                *slot = obj;
            } else {
                // T must derive from Component, both for this conversion and for the static_cast
                // back.
                auto* c = codec::componentOf(obj, typeid(T), [](SceneObject* o) -> Component* {
                    return o->template getComponent<T>();
                });
                *slot = static_cast<T*>(c);
            }
        });
    }
    // A stale handle yields null from get(), so it is written just like an empty one.
    static nlohmann::json write(const Handle<T>& v) { return codec::nameOf(v.get()); }
};

template <class T> struct FieldCodec<std::vector<T>> {
    // Nested lists build their name recursively: a list of float lists reads "list of list of
    // float".
    static std::string typeNameString() { return std::string("list of ") + FieldCodec<T>::typeName(); }
    static const char* typeName() {
        static const std::string name = typeNameString();
        return name.c_str();
    }
    static void read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) codec::fail("a list", j);
        // Old elements are dropped first, so the resize makes every element afresh and nothing
        // from an earlier value survives in a field.
        v.clear();
        v.resize(j.size());  // sized first: reference fix-ups keep element addresses
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(v[i], j[i], ctx);
    }
    static nlohmann::json write(const std::vector<T>& v) {
        // Starting from an explicit array makes an empty list come out as [], where a default JSON
        // value would stay null and be refused by read.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::write(e));
        return out;
    }
};

}  // namespace fl
