#pragma once
// Enumerations that scene files spell as text. Beside the enum, one table:
//
//   enum class ColliderShape { Box, Sphere };
//   constexpr EnumName<ColliderShape> kColliderShapeNames[] = {
//       {ColliderShape::Box, "box"}, {ColliderShape::Sphere, "sphere"}};
//   constexpr std::span<const EnumName<ColliderShape>> enumNames(ColliderShape) {
//       return kColliderShapeNames;
//   }
//
// The field codec reads and writes the names; anything else is a load error.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fl {

template <class E>
struct EnumName {
    E value;
    const char* name;
};

template <class E>
const char* enumName(E value) {
    for (const auto& e : enumNames(E{}))
        if (e.value == value) return e.name;
    return "?";
}

template <class E>
std::optional<E> enumFromName(std::string_view name) {
    for (const auto& e : enumNames(E{}))
        if (name == e.name) return e.value;
    return std::nullopt;
}

// "a, b or c", for messages.
template <class E>
std::string enumChoices() {
    std::string out;
    const auto names = enumNames(E{});
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i].name;
    }
    return out;
}

}  // namespace fl
