/*
 * Runs delayed calls, repeating calls and step routines for components against scaled game time.
 * Starting a routine resumes it at once up to its first wait; schedule() turns that wait into a
 * wake time or frame, and run() fires due calls first, then resumes the routines that are ready.
 * Entries keep a handle to tell whether the component still lives and a raw pointer just for
 * comparing. The scheduler owns the coroutines, and emptied entries stay in routines_ until run()
 * sweeps them out.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"

namespace fl {

namespace {
// Absorbs rounding in summed times: a due time of 0.30000000000000004 counts as reached at 0.3.
constexpr double kEpsilon = 1e-9;
}

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r.coroutine) r.coroutine.destroy();
}

// A negative interval means a single call, 0 a call on each unpaused run, a positive one a repeat;
// a negative delay counts as 0.
void Scheduler::invoke(Component& target, std::string_view op, float delay, float interval) {
    calls_.push_back({Handle<Component>(&target), &target, std::string(op), time_.time + std::max(0.0f, delay),
                      interval, nextOrder_++});
}

void Scheduler::cancelInvoke(const Component& target, std::string_view op) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &target && (op.empty() || c.op == op); });
}

bool Scheduler::isInvoking(const Component& target, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == &target && c.target.get() && (op.empty() || c.op == op);
    });
}

void Scheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return;
    Running r{Handle<Component>(&owner), &owner, routine.release(), 0, 0, false};
    // During this first stretch the routine is not in routines_ yet, so stopRoutines can reach it
    // only through resumingStopped_; one that ends here is never stored.
    if (resume(r)) {
        schedule(r);
        routines_.push_back(r);
    }
}

void Scheduler::stopRoutines(const Component& owner) {
    if (resuming_ && resumingOwner_ == &owner) resumingStopped_ = true;
    for (auto& r : routines_) {
        if (r.ownerPtr != &owner || r.stopped) continue;
        r.stopped = true;
        // The coroutine recorded in resuming_ is still executing, and a coroutine may only be
        // destroyed while suspended, so here it is just marked.
        if (r.coroutine != resuming_) {
            r.coroutine.destroy();
            r.coroutine = {};
        }
    }
}

size_t Scheduler::runningRoutines() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const Running& r) { return r.coroutine && !r.stopped; }));
}

void Scheduler::forget(const Component& owner) {
    cancelInvoke(owner, {});
    stopRoutines(owner);
}

bool Scheduler::resume(Running& r) {
    auto& promise = r.coroutine.promise();
    promise.wait = {};
    resuming_ = r.coroutine;
    resumingOwner_ = r.ownerPtr;
    resumingStopped_ = false;
    r.coroutine.resume();
    resuming_ = {};
    if (resumingStopped_) r.stopped = true;
    if (promise.error) {
        // Under strict checks (debug builds, the tests) the fault reaches
        // whoever ran the frame, so that the test that caused it fails.
        if (strictChecks()) {
            // The promise lives inside the coroutine's frame, so the error is copied out before
            // destroy() frees it.
            const std::exception_ptr error = promise.error;
            r.coroutine.destroy();
            r.coroutine = {};
            std::rethrow_exception(error);
        }
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            log::error("step routine stopped by an error: ", e.what());
        } catch (...) {
            log::error("step routine stopped by an unknown error");
        }
    }
    if (r.coroutine.done() || r.stopped) {
        r.coroutine.destroy();
        r.coroutine = {};
        return false;
    }
    return true;
}

void Scheduler::schedule(Running& r) {
    const RoutineWait& wait = r.coroutine.promise().wait;
    r.wakeTime = time_.time;
    r.wakeFrame = time_.frameCount + 1;
    if (wait.kind == RoutineWait::Seconds) {
        r.wakeTime = time_.time + std::max(0.0, wait.amount);
        // Zero tells run() to go by wakeTime; a frame wait is at least frameCount + 1, so the two
        // cannot be confused.
        r.wakeFrame = 0;
    } else if (wait.kind == RoutineWait::Frames) {
        // At frame 10 a wait of 3 wakes at 13, 2.7 is cut to 2 and wakes at 12, and 0 counts as 1.
        r.wakeFrame = time_.frameCount + static_cast<uint64_t>(std::max(1.0, wait.amount));
    }
}

void Scheduler::run() {
    // Routines waiting for frames are held back here as well, not only those waiting for seconds.
    if (time_.timeScale == 0) return;  // paused: nothing scaled is due
    const double now = time_.time;

    // Timed calls that are due, in due order. Taken out first so that a call
    // may schedule or cancel others freely.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->due <= now + kEpsilon) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (size_t i = 0; i < due.size(); ++i) {
        Call& call = due[i];
        // Looked up just before the call, as an earlier call in this batch may have destroyed the
        // target.
        Component* target = call.target.get();
        if (!target) continue;
        if (call.interval >= 0) {
            // Re-arm before calling, so the call can cancel itself.
            // A repeat that is already due waits for the next frame.
            Call next = call;
            // Counting from the due time stops drift: due at 1.0 with interval 0.5 and run at
            // 1.02, it is next due at 1.5. After a long frame, missed repeats are made up one per
            // run.
            next.due = call.interval > 0 ? call.due + call.interval : now;
            next.order = nextOrder_++;
            calls_.push_back(next);
        }
        target->call(call.op);
    }

    // Routine resumptions. Routines started meanwhile are appended and have
    // already run to their first wait.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // Works on a copy, because resuming may start routines and reallocate routines_; the
        // result is stored back by index.
        Running r = routines_[i];
        if (!r.coroutine || r.stopped) continue;
        if (!r.owner.get()) {
            r.coroutine.destroy();
            routines_[i].coroutine = {};
            continue;
        }
        const bool ready = r.wakeFrame ? time_.frameCount >= r.wakeFrame : now >= r.wakeTime - kEpsilon;
        if (!ready) continue;
        bool goesOn = false;
        try {
            goesOn = resume(r);
        } catch (...) {
            // A strict-check fault: the routine is gone; so is its entry.
            routines_[i].coroutine = {};
            std::erase_if(routines_, [](const Running& k) { return !k.coroutine; });
            throw;
        }
        if (goesOn) schedule(r);
        routines_[i] = r;
    }
    std::erase_if(routines_, [](const Running& r) { return !r.coroutine; });
}

}  // namespace fl
