/*
 * Keeps one table of component classes by name, which registration fills and lookups read. An
 * entry is heap-allocated and the shown code removes none, so the references and pointers handed
 * out stay valid while the registry lives.
 */
#include "engine/core/ClassRegistry.h"

#include "engine/core/ClassBinder.h"

#include <algorithm>
#include <stdexcept>

namespace fl {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

ClassInfo& ClassRegistry::add(std::string name) {
    // The lookup itself creates an empty slot for a new name. A filled slot means the name is
    // taken, and the throw leaves the first entry untouched.
    auto& slot = classes_[name];
    if (slot) throw std::logic_error("component class registered twice: " + name);
    slot = std::make_unique<ClassInfo>();
    slot->name = std::move(name);
    return *slot;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

bool ClassRegistry::anyClassHas(std::string_view op) const {
    for (const auto& [name, info] : classes_)
        if (info->operation(op)) return true;
    return false;
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, _] : classes_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

void unregisteredClass(const char* typeName) {
    throw std::logic_error(std::string("component class used before FLETCHER_COMPONENT registered it: ") + typeName);
}

}  // namespace fl
