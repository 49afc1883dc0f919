#pragma once
// Plays and blends clips on an object's child hierarchy: the engine under
// both the clip player and the state machine. Each playing state has a time,
// a weight and a weight it fades towards; the pose of every animated child is
// the weighted blend of the states that animate it, with the rest of the
// weight on the child's rest pose (its transform before any clip moved it).
// Weights above a total of 1 are scaled down to 1.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/core/StringMap.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fl {
class SceneObject;
}

namespace fl::anim {

// Sends the clip events that came due in a frame as named messages to
// `target`, after its pose is applied. A handler may cross-fade, add events
// or destroy the target: the list is taken first and the target re-checked.
void sendDueEvents(SceneObject& target, std::vector<std::string>& events);

class ClipMixer {
public:
    struct State {
        int key = 0;  // the owner's name for it (clip or state index)
        std::shared_ptr<const Clip> clip;
        float time = 0;    // seconds since it started, not wrapped
        float speed = 1;
        float weight = 0;
        float targetWeight = 1;
        float fadeRate = 0;  // weight per second
        bool fresh = true;   // events at time 0 still due
        bool finished = false;
        std::vector<int> boneOf;  // per curve; -1: no such child
    };

    void setRoot(SceneObject* root);
    SceneObject* root() const { return root_.get(); }

    // At once at full weight, from the start; every other state stops.
    void play(int key, std::shared_ptr<const Clip> clip, float speed = 1);
    // Fades this state in and every other out over `fade` seconds. A state
    // already playing keeps its time unless `restart`.
    void crossFade(int key, std::shared_ptr<const Clip> clip, float fade, bool restart, float speed = 1);
    void stop();

    // Advances times and weights by dt scaled seconds and collects the
    // events passed (messages, in order).
    void advance(float dt, std::vector<std::string>& events);
    // Writes the blended pose into the children.
    void apply();

    const std::vector<State>& states() const { return states_; }
    const State* find(int key) const;
    bool playing() const { return !states_.empty(); }

private:
    struct Bone {
        Handle<SceneObject> object;
        Vec3 restPosition, restScale;
        Quat restRotation;
        Vec3 position, scale;
        Quat rotation;
        float positionWeight, rotationWeight, scaleWeight;
    };
    State& stateFor(int key, std::shared_ptr<const Clip> clip, float speed);
    int boneFor(const std::string& path);
    static float localTime(const State& s);

    Handle<SceneObject> root_;
    std::vector<Bone> bones_;
    StringMap<int> boneByPath_;
    std::vector<State> states_;
};

}  // namespace fl::anim
