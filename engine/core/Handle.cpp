#include "engine/core/Handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace fl {
namespace detail {
namespace {
// Both tables are built once and never destroyed: an object that outlives
// the end of main (a runtime held in a static) still finds them on its way out.
std::vector<uint32_t>& freeSlots() {
    static auto* list = new std::vector<uint32_t>;
    return *list;
}
}  // namespace

std::vector<Slot>& slots() {
    static auto* table = new std::vector<Slot>;
    return *table;
}
namespace {
std::string readable(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : mangled;
}
}  // namespace

void staleAccess(const char* type) {
    throw std::logic_error("reached through an empty or stale handle to " + readable(type) +
                           " (test it first: its target is gone or was never set)");
}

void badCast(const char* from, const char* to) {
    throw std::logic_error("handle down-cast of a " + readable(from) + " to " + readable(to));
}
}  // namespace detail

Object::Object() {
    auto& table = detail::slots();
    auto& free = detail::freeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(table.size());
        table.push_back({});
    }
    table[slot_].target = this;
}

Object::~Object() {
    auto& slot = detail::slots()[slot_];
    slot.target = nullptr;
    ++slot.generation;  // every handle to this object goes stale at once
    detail::freeSlots().push_back(slot_);
}

}  // namespace fl
