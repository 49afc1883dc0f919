#include "engine/core/Handle.h"

namespace fl {
namespace detail {
namespace {
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> list;
    return list;
}
}  // namespace

std::vector<Slot>& slots() {
    static std::vector<Slot> table;
    return table;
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
