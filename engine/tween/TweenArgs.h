#pragma once
// The named arguments of a tween request, as the game writes them:
//
//   tween::move(obj, {{"x", 0.5}, {"time", 1}, {"easetype", "easeInBack"},
//                     {"onComplete", "shown"}, {"onCompleteTarget", &menu}});
//
// A value is a number (any arithmetic type, kept as single precision), a text
// or an object reference. Names are matched without regard to letter case;
// when a name is given twice the last one counts.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"

namespace fl {
class SceneObject;
class Component;
}

namespace fl::tween {

class Value {
public:
    enum class Kind { Number, Text, Object };

    template <class N>
        requires std::is_arithmetic_v<N>
    Value(N n) : kind_(Kind::Number), number_(static_cast<float>(n)) {}
    Value(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
    Value(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    Value(std::string_view text) : kind_(Kind::Text), text_(text) {}
    Value(SceneObject* obj) : kind_(Kind::Object), object_(obj) {}
    Value(SceneObject& obj) : kind_(Kind::Object), object_(&obj) {}
    Value(Handle<SceneObject> obj) : kind_(Kind::Object), object_(obj) {}
    Value(const Component* c);  // its object

    Kind kind() const { return kind_; }
    std::optional<float> number() const;
    const std::string* text() const { return kind_ == Kind::Text ? &text_ : nullptr; }
    std::optional<Handle<SceneObject>> object() const;

private:
    Kind kind_;
    float number_ = 0;
    std::string text_;
    Handle<SceneObject> object_;
};

struct Arg {
    std::string name;
    Value value;
};

class Args {
public:
    Args() = default;
    Args(std::initializer_list<Arg> args) : args_(args) {}
    Args& add(std::string name, Value value) {
        args_.push_back({std::move(name), std::move(value)});
        return *this;
    }
    // The last argument of that name (any letter case), or nullptr.
    const Value* find(std::string_view name) const;
    std::optional<float> number(std::string_view name) const;
    const std::vector<Arg>& all() const { return args_; }

private:
    std::vector<Arg> args_;
};

}  // namespace fl::tween
