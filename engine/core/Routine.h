#pragma once
// Step routines: C++20 coroutines owned by a component. A routine runs at
// once up to its first wait, then resumes in the frame stage for timed calls.
//
//   Routine Pose::cycle() {
//       co_await waitSeconds(0.5f);   // scaled game time
//       co_await waitFrames(1);
//   }
#if __has_include(<coroutine>)
#include <coroutine>
#else
// An older libc++ (emscripten's) keeps coroutines under std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <utility>

namespace fl {

struct RoutineWait {
    enum Kind { None, Seconds, Frames } kind = None;
    double amount = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Awaited inside a routine: suspends and tells the runner what to wait for.
struct WaitAwaiter {
    RoutineWait request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double seconds) { return {{RoutineWait::Seconds, seconds}}; }
inline WaitAwaiter waitFrames(int frames) { return {{RoutineWait::Frames, static_cast<double>(frames)}}; }
inline WaitAwaiter nextFrame() { return waitFrames(1); }

}  // namespace fl
