#pragma once
// The registry entry of a component class known at compile time, without
// the registry itself (addComponent<T> needs only this).
#include <typeinfo>

namespace fl {

struct ClassInfo;

template <class T>
struct ClassInfoOf {
    static inline const ClassInfo* info = nullptr;
};

[[noreturn]] void unregisteredClass(const char* typeName);
template <class T>
const ClassInfo& classInfoOf() {
    if (!ClassInfoOf<T>::info) unregisteredClass(typeid(T).name());
    return *ClassInfoOf<T>::info;
}

}  // namespace fl
