#pragma once
// Registration of a component class whose fields are checked once the whole
// tree is read: each check runs as a load fix-up of its field, so a failure
// is a LoadError that the loader prefixes with the file, object path, class
// and field. (Fix-ups run after every field of the tree is set, so a check
// may look at the other fields of the component.)
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"

namespace fl::physics_detail {

template <class T>
using FieldCheck = std::pair<const char*, std::string (T::*)() const>;

template <class T>
bool registerCheckedClass(const char* name, std::vector<FieldCheck<T>> checks) {
    ClassInfo& info = ClassRegistry::instance().add(name);
    info.create = [] { return std::make_unique<T>(); };
    ClassInfoOf<T>::info = &info;
    ClassBinder<T> binder(info);
    T::bind(binder);
    for (auto& [field, check] : checks) {
        FieldInfo& f = info.fields.at(field);
        f.read = [inner = f.read, check = check](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            inner(c, j, ctx);
            T* self = static_cast<T*>(&c);
            ctx.fixups.push_back([self, check] {
                const std::string problem = (self->*check)();
                if (!problem.empty()) throw LoadError(problem);
            });
        };
    }
    return true;
}

}  // namespace fl::physics_detail
