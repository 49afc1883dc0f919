#pragma once
// An animation state machine on one layer ("Base Layer" unless the
// controller names another): states that play clips on the object's child
// hierarchy, boolean parameters and transitions (Controller.h). Scene field:
//   "controller": "BowHand"    content/controllers/BowHand.json
// States are known by the hash of their full name, "<layer>.<state>"
// (stringToHash), as game code compares them. During a blend the current
// state stays the source until the blend ends; nextStateHash() gives the
// destination meanwhile, and no other transition is taken until it ends.
// Disabling the component freezes it where it is.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipMixer.h"
#include "engine/anim/Controller.h"
#include "engine/core/Component.h"

namespace fl::anim {

class AnimStateMachine : public Component {
public:
    std::string controller;

    static void bind(ClassBinder<AnimStateMachine>& c);
    void created() override;

    // Unknown parameter names are ignored (false when read).
    void setBool(std::string_view parameter, bool value);
    bool getBool(std::string_view parameter) const;

    // Layer 0 is the only layer; other layers answer 0.
    int32_t currentStateHash(int layer = 0) const;
    const std::string& currentStateName() const;
    bool inTransition() const { return transition_ >= 0; }
    int32_t nextStateHash() const;  // 0 outside a blend
    // Seconds in the current state over its clip's length.
    float normalizedTime() const;
    // Enters a state at once, without a blend; false for an unknown name.
    bool jumpTo(std::string_view state);

    // A definition made in code (instead of the "controller" file).
    void setController(std::shared_ptr<const Controller> definition);
    const Controller* definition() const { return def_.get(); }

    void animate(float dt);

private:
    void load();
    void enter(int state, float blend);
    bool exitReached(const Transition& t, float before, float after) const;
    float normalized(int state, float clock) const;

    std::shared_ptr<const Controller> def_;
    std::vector<std::shared_ptr<const Clip>> clips_;  // per state
    std::vector<bool> values_;
    ClipMixer mixer_;
    int current_ = -1;
    int next_ = -1;
    int transition_ = -1;  // index of the running transition
    float blendTime_ = 0;
    // Seconds (times the state's speed) in the current state and in the one
    // being blended in. Kept here, not read from the mixer: a clip played
    // once leaves the mixer when it ends, while its state goes on counting
    // for exit times.
    float clock_ = 0;
    float nextClock_ = 0;
    bool loaded_ = false;
    std::vector<std::string> events_;
};

}  // namespace fl::anim
