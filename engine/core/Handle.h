#pragma once
// Weak handles: an index into a slot table plus a generation. A handle whose
// target was destroyed tests as absent and is never dereferenced.
//
// Reaching through an empty or stale handle (-> or *) and a down-cast to the
// wrong class are faults: debug and test builds stop with a clear error
// (strict checks); a release build carries on with null, as for a missing
// object.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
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
inline bool strict =
#ifdef NDEBUG
    false;
#else
    true;
#endif
[[noreturn]] void staleAccess(const char* type);
[[noreturn]] void badCast(const char* from, const char* to);
}  // namespace detail

// On in debug builds and in the test suite.
inline bool strictChecks() { return detail::strict; }
inline void setStrictChecks(bool on) { detail::strict = on; }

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
    // Up-casts are implicit; a down-cast is explicit and checked: a target
    // of another class gives an empty handle (a fault under strict checks).
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}
    template <class U>
        requires(!std::is_convertible_v<U*, T*> && std::is_base_of_v<U, T>)
    explicit Handle(const Handle<U>& other) : Handle(downCast(other.get())) {}

    T* get() const {
        if (index_ == kNone) return nullptr;
        const auto& table = detail::slots();
        if (index_ >= table.size()) return nullptr;
        const detail::Slot& slot = table[index_];
        if (slot.generation != generation_ || !slot.target) return nullptr;
        return static_cast<T*>(slot.target);
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return reach(); }
    T& operator*() const { return *reach(); }
    void reset() { index_ = kNone; }

    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* reach() const {
        T* t = get();
        if (!t && detail::strict) detail::staleAccess(typeid(T).name());
        return t;
    }
    template <class U>
    static T* downCast(U* u) {
        T* t = dynamic_cast<T*>(u);
        if (u && !t && detail::strict) detail::badCast(typeid(*u).name(), typeid(T).name());
        return t;
    }

    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t index_ = kNone;
    uint32_t generation_ = 0;
};

}  // namespace fl
