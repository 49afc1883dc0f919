#pragma once
// Weak handles: an index into a slot table plus a generation. A handle whose
// target was destroyed tests as absent and is never dereferenced.
#include <cstdint>
#include <vector>

namespace fl {

class Object;

namespace detail {
struct Slot {
    Object* target = nullptr;
    uint32_t generation = 1;
};
// One table for the whole process: handles held in run-state statics must
// outlive the scene that set them and still answer "absent".
std::vector<Slot>& slots();
}  // namespace detail

// Base of everything a handle can point at (scene objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slotIndex() const { return slot_; }
    uint32_t generation() const { return detail::slots()[slot_].generation; }

private:
    uint32_t slot_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            index_ = target->slotIndex();
            generation_ = target->generation();
        }
    }
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const {
        if (index_ == kNone) return nullptr;
        const auto& table = detail::slots();
        if (index_ >= table.size()) return nullptr;
        const detail::Slot& slot = table[index_];
        if (slot.generation != generation_ || !slot.target) return nullptr;
        return static_cast<T*>(slot.target);
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { index_ = kNone; }

    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t index_ = kNone;
    uint32_t generation_ = 0;
};

}  // namespace fl
