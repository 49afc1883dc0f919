#pragma once
// Timed calls by name and step routines, both in scaled game time and both
// owned by a component: they end with it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameTime.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace fl {

class Scheduler {
public:
    explicit Scheduler(const GameTime& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval < 0: once.
    void invoke(Component& target, std::string_view op, float delay, float interval);
    // An empty op cancels every timed call of the target.
    void cancelInvoke(const Component& target, std::string_view op);
    bool isInvoking(const Component& target, std::string_view op) const;

    // Runs the routine at once up to its first wait.
    void start(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    // Drops everything a component scheduled (it is going away).
    void forget(const Component& owner);

    // Due timed calls, then routine resumptions.
    void run();

    size_t pendingCalls() const { return calls_.size(); }
    size_t runningRoutines() const;

private:
    struct Call {
        Handle<Component> target;
        const Component* owner;
        std::string op;
        double due;
        float interval;
        uint64_t order;
    };
    struct Running {
        Handle<Component> owner;
        const Component* ownerPtr;
        Routine::Handle coroutine;
        double wakeTime;
        uint64_t wakeFrame;
        bool stopped;
    };
    // Resumes a routine; false when it has finished (or failed).
    bool resume(Running& r);
    void schedule(Running& r);

    const GameTime& time_;
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    uint64_t nextOrder_ = 0;
    Routine::Handle resuming_{};
    const Component* resumingOwner_ = nullptr;
    bool resumingStopped_ = false;
};

}  // namespace fl
