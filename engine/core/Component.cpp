/*
 * Runs a component's operations by name and hands timed calls and routines to the runtime's
 * scheduler. Names are looked up in the class's registry entry, where an operation is either
 * plain, and runs at once, or a routine, and is started on the scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace fl {

Component::~Component() = default;

const std::string& Component::className() const { return info_->name; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && object_->activeInHierarchy() && !object_->destroyPending();
}

// True means the operation was found and run or started; a routine may still have steps to go.
bool Component::call(std::string_view op) {
    const OperationInfo* info = info_->operation(op);
    if (!info) return false;
    if (info->plain) info->plain(*this);
    else runtime().scheduler().start(*this, info->routine(*this));
    return true;
}

// The -1 takes the interval's place, so invokeRepeating with -1 would ask for the same thing.
void Component::invoke(std::string_view op, float delay) { runtime().scheduler().invoke(*this, op, delay, -1); }
void Component::invokeRepeating(std::string_view op, float delay, float interval) {
    runtime().scheduler().invoke(*this, op, delay, interval);
}
void Component::cancelInvoke(std::string_view op) { runtime().scheduler().cancelInvoke(*this, op); }
void Component::cancelInvoke() { runtime().scheduler().cancelInvoke(*this, {}); }
bool Component::isInvoking(std::string_view op) const { return runtime().scheduler().isInvoking(*this, op); }

void Component::startRoutine(std::string_view name) {
    const OperationInfo* info = info_->operation(name);
    // An unknown name is ignored without a sign; call() reports it.
    if (!info) return;
    if (info->routine) runtime().scheduler().start(*this, info->routine(*this));
    else info->plain(*this);
}
void Component::startRoutine(Routine routine) { runtime().scheduler().start(*this, std::move(routine)); }
void Component::stopAllRoutines() { runtime().scheduler().stopRoutines(*this); }

}  // namespace fl
