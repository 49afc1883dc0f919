/*
 * Runs a controller's states frame by frame: animate() advances the mixer and the state clocks,
 * ends a running blend or picks a transition, poses the object and then sends the clip events that
 * came due. States and transitions are held as indexes into the definition, with clips_ parallel
 * to its states and values_ to its parameters. The definition is loaded on creation or by the
 * first setBool() or jumpTo(), and setController() rebuilds everything that depends on it. Without
 * a definition, calls do nothing or answer false, 0 or an empty name.
 */
#include "engine/anim/AnimStateMachine.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace fl::anim {

namespace {
// A state without a clip still has a clock for its exit times: one second
// long, holding the pose.
std::shared_ptr<const Clip> emptyClip() {
    static const std::shared_ptr<const Clip> empty = [] {
        auto c = std::make_shared<Clip>();
        c->name = "";
        c->length = 1;
        // Not Loop, so exitReached() compares plainly: at speed 1 an exit time of 2 is met after
        // two seconds.
        c->wrap = WrapMode::Clamp;
        return c;
    }();
    return empty;
}
// currentStateName() returns a reference, so its answer for "no state" must outlive the call.
const std::string kNoState;
}  // namespace

void AnimStateMachine::bind(ClassBinder<AnimStateMachine>& c) { c.field("controller", &AnimStateMachine::controller); }
FLETCHER_COMPONENT(AnimStateMachine)

void AnimStateMachine::created() {
    load();
    if (auto* s = runtime().subsystem<AnimationSystem>()) s->track(*this);
}

void AnimStateMachine::load() {
    if (loaded_) return;
    // Set before the attempt, so a controller that fails to load is logged once and not tried
    // again on every setBool() or jumpTo().
    loaded_ = true;
    if (def_ || controller.empty()) return;
    try {
        setController(findController(runtime(), controller));
    } catch (const LoadError& e) {
        log::error(object().path(), ": AnimStateMachine: ", e.what());
    }
}

void AnimStateMachine::setController(std::shared_ptr<const Controller> definition) {
    loaded_ = true;
    def_ = std::move(definition);
    clips_.clear();
    values_.clear();
    mixer_.stop();
    // These indexes belong to the former definition's lists. With a null definition they stay at
    // -1 and animate() returns at once.
    current_ = next_ = transition_ = -1;
    if (!def_) return;
    mixer_.setRoot(&object());
    values_ = def_->defaults;
    for (const auto& s : def_->states) {
        std::shared_ptr<const Clip> clip = emptyClip();
        if (!s.clip.empty()) {
            try {
                clip = findClip(runtime(), s.clip);
            } catch (const LoadError& e) {
                log::error(object().path(), ": AnimStateMachine state \"", s.name, "\": ", e.what());
            }
        }
        // Added even when the load failed, with the empty clip in its place, so that a state's
        // index always finds its own clip.
        clips_.push_back(std::move(clip));
    }
    enter(def_->defaultState, 0);
}

void AnimStateMachine::setBool(std::string_view parameter, bool value) {
    load();
    if (!def_) return;
    const int i = def_->parameterIndex(parameter);
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

// Does not load the controller as setBool() does; before loading it answers false.
bool AnimStateMachine::getBool(std::string_view parameter) const {
    if (!def_) return false;
    const int i = def_->parameterIndex(parameter);
    return i >= 0 && values_[static_cast<size_t>(i)];
}

int32_t AnimStateMachine::currentStateHash(int layer) const {
    if (layer != 0 || !def_ || current_ < 0) return 0;
    return def_->states[static_cast<size_t>(current_)].fullNameHash;
}

const std::string& AnimStateMachine::currentStateName() const {
    if (!def_ || current_ < 0) return kNoState;
    return def_->states[static_cast<size_t>(current_)].name;
}

int32_t AnimStateMachine::nextStateHash() const {
    if (!def_ || transition_ < 0) return 0;
    return def_->states[static_cast<size_t>(next_)].fullNameHash;
}

// Not wrapped at 1: a 2 second clip at clock 5 gives 2.5, so the whole part counts finished loops.
float AnimStateMachine::normalized(int state, float clock) const {
    const float len = clips_[static_cast<size_t>(state)]->length;
    return len > 0 ? clock / len : 0;
}

float AnimStateMachine::normalizedTime() const { return current_ >= 0 ? normalized(current_, clock_) : 0; }

bool AnimStateMachine::jumpTo(std::string_view state) {
    load();
    if (!def_) return false;
    const int i = def_->stateIndex(state);
    if (i < 0) return false;
    enter(i, 0);
    return true;
}

// With a blend, the current state stays and only the destination is noted. Without one, the switch
// is immediate and also drops a blend in progress, as when jumpTo() interrupts it.
void AnimStateMachine::enter(int state, float blend) {
    const auto& def = def_->states[static_cast<size_t>(state)];
    mixer_.crossFade(state, clips_[static_cast<size_t>(state)], blend, true, def.speed);
    if (blend > 0) {
        next_ = state;
        nextClock_ = 0;
    } else {
        current_ = state;
        clock_ = 0;
        next_ = transition_ = -1;
    }
}

bool AnimStateMachine::exitReached(const Transition& t, float before, float after) const {
    if (!t.exitTime) return true;
    const float e = *t.exitTime;
    // A looping state passes its exit time once per loop, so only the frame that crosses it
    // counts. For 0.75, going from 1.7 to 1.8 gives floors 0 and 1 and passes; 1.8 to 1.9 gives 1
    // and 1 and does not.
    if (clips_[static_cast<size_t>(current_)]->wrap == WrapMode::Loop)
        return std::floor(before - e) < std::floor(after - e);
    // Stays true once passed, so a condition that is met later can still release the state.
    return after >= e;
}

void AnimStateMachine::animate(float dt) {
    if (!def_ || current_ < 0) return;
    mixer_.setRoot(&object());
    const auto speedOf = [&](int state) { return def_->states[static_cast<size_t>(state)].speed; };
    // Taken before the clock moves, so that before and after enclose exactly this frame's step for
    // exitReached().
    const float before = normalized(current_, clock_);
    events_.clear();
    mixer_.advance(dt, events_);
    clock_ += dt * speedOf(current_);
    if (next_ >= 0) nextClock_ += dt * speedOf(next_);
    const float after = normalized(current_, clock_);

    if (transition_ >= 0) {
        // Blend time is not scaled by state speed, unlike the two clocks.
        blendTime_ += dt;
        if (blendTime_ >= def_->transitions[static_cast<size_t>(transition_)].duration) {
            current_ = next_;
            // Time spent blending counts for the new state: after 0.25 seconds at speed 2 it
            // starts with its clock at 0.5.
            clock_ = nextClock_;
            next_ = transition_ = -1;
        }
    } else {
        auto conditionsHold = [&](const Transition& t) {
            for (const auto& c : t.conditions)
                if (values_[static_cast<size_t>(c.parameter)] != c.value) return false;
            return true;
        };
        const auto& list = def_->transitions;
        int chosen = -1;
        // Transitions leaving the current state go first, then those from any state (from below
        // 0), which skip the current state so it is not re-entered. Within a pass, the first match
        // in list order wins.
        for (int pass = 0; pass < 2 && chosen < 0; ++pass)
            for (size_t i = 0; i < list.size(); ++i) {
                const Transition& t = list[i];
                const bool fromHere = pass == 0 ? t.from == current_ : (t.from < 0 && t.to != current_);
                if (fromHere && conditionsHold(t) && exitReached(t, before, after)) {
                    chosen = static_cast<int>(i);
                    break;
                }
            }
        if (chosen >= 0) {
            const Transition& t = list[static_cast<size_t>(chosen)];
            if (t.duration > 0) {
                transition_ = chosen;
                blendTime_ = 0;
            }
            enter(t.to, t.duration);
        }
    }
    mixer_.apply();

    // Sent last, so a handler that calls setBool() or jumpTo() finds this frame's state change and
    // pose already done.
    sendDueEvents(object(), events_);
}

}  // namespace fl::anim
