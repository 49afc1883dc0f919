/*
 * Keeps a list of playing states and turns it into one pose. play and crossFade change the list,
 * advance moves times and weights and collects events, and apply samples the curves, mixes them
 * per child and then drops the states that are over. States reach children through indexes into
 * bones_, handed out by boneFor. In a frame advance comes before apply, which removes a finished
 * state only once its end pose is written, and sendDueEvents comes after both.
 */
#include "engine/anim/ClipMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace fl::anim {

void ClipMixer::setRoot(SceneObject* root) {
    // Callers may pass the same root every frame. Resolving again would record an already animated
    // pose as the rest pose.
    if (root_ == root) return;
    root_ = root;
    bones_.clear();
    boneByPath_.clear();
    // The old indexes point into the cleared list, so running states look up their paths again
    // below the new root.
    for (auto& s : states_)
        for (size_t i = 0; i < s.boneOf.size(); ++i) s.boneOf[i] = boneFor(s.clip->curves[i].path);
}

int ClipMixer::boneFor(const std::string& path) {
    auto it = boneByPath_.find(path);
    if (it != boneByPath_.end()) return it->second;
    SceneObject* root = root_.get();
    SceneObject* obj = !root ? nullptr : path.empty() ? root : root->findChild(path);
    int index = -1;
    if (obj) {
        // Two paths may name one child ("a/b" and "a/./b" aside, a name and
        // its path); keep one bone per object.
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i].object == obj) index = static_cast<int>(i);
        if (index < 0) {
            Bone b;
            b.object = obj;
            b.restPosition = obj->localPosition();
            b.restRotation = obj->localRotation();
            b.restScale = obj->localScale();
            bones_.push_back(b);
            index = static_cast<int>(bones_.size()) - 1;
        }
    }
    // A miss is stored as -1 too, so a path without a child is searched once per root.
    boneByPath_[path] = index;
    return index;
}

ClipMixer::State& ClipMixer::stateFor(int key, std::shared_ptr<const Clip> clip, float speed) {
    // Key and clip must both match. A key whose clip was replaced gets a second state, and the old
    // one can fade out beside it.
    for (auto& s : states_)
        if (s.key == key && s.clip == clip) {
            s.speed = speed;
            return s;
        }
    State s;
    s.key = key;
    s.clip = std::move(clip);
    s.speed = speed;
    s.weight = 0;
    s.boneOf.reserve(s.clip->curves.size());
    for (auto& c : s.clip->curves) s.boneOf.push_back(boneFor(c.path));
    states_.push_back(std::move(s));
    return states_.back();
}

void ClipMixer::play(int key, std::shared_ptr<const Clip> clip, float speed) {
    if (!clip) return;
    // A matching state survives and is reused, so exactly one state is left once stateFor returns.
    std::erase_if(states_, [&](const State& s) { return s.key != key || s.clip != clip; });
    State& s = stateFor(key, std::move(clip), speed);
    s.time = 0;
    s.fresh = true;
    s.finished = false;
    s.weight = s.targetWeight = 1;
    s.fadeRate = 0;
}

void ClipMixer::crossFade(int key, std::shared_ptr<const Clip> clip, float fade, bool restart, float speed) {
    if (!clip) return;
    if (fade <= 0) {
        // Time and fresh are copied first, because play resets both and may erase the state that
        // old points to.
        const State* old = find(key);
        const bool keep = old && old->clip == clip && !restart && !old->finished;
        const float time = keep ? old->time : 0;
        const bool fresh = keep ? old->fresh : true;
        play(key, std::move(clip), speed);
        states_.back().time = time;
        states_.back().fresh = fresh;
        return;
    }
    const float rate = 1.0f / fade;
    // The chosen state is marked for fading out with the others and turned round below. Its weight
    // is not touched, so one caught at 0.4 on its way out climbs again from 0.4 without a jump.
    for (auto& s : states_) {
        s.targetWeight = 0;
        s.fadeRate = rate;
    }
    State& s = stateFor(key, std::move(clip), speed);
    if (restart || s.finished || s.weight == 0) {
        s.time = 0;
        s.fresh = true;
        s.finished = false;
    }
    s.targetWeight = 1;
    s.fadeRate = rate;
}

void ClipMixer::stop() { states_.clear(); }

const ClipMixer::State* ClipMixer::find(int key) const {
    // Two states can share a key while their clips differ; the one heading in wins over the one
    // fading out.
    for (auto& s : states_)
        if (s.key == key && s.targetWeight > 0) return &s;
    for (auto& s : states_)
        if (s.key == key) return &s;
    return nullptr;
}

float ClipMixer::localTime(const State& s) {
    const float len = s.clip->length;
    if (len <= 0) return 0;
    if (s.clip->wrap == WrapMode::Loop) {
        // fmod keeps the sign of its input: with length 1, a time of -0.25 stays -0.25 and then
        // becomes 0.75.
        float t = std::fmod(s.time, len);
        return t < 0 ? t + len : t;
    }
    return std::clamp(s.time, 0.0f, len);
}

void ClipMixer::advance(float dt, std::vector<std::string>& events) {
    for (auto& s : states_) {
        // Weights first: a state fades on its own clock, not its clip's.
        if (s.weight < s.targetWeight) s.weight = std::min(s.targetWeight, s.weight + s.fadeRate * dt);
        else if (s.weight > s.targetWeight) s.weight = std::max(s.targetWeight, s.weight - s.fadeRate * dt);

        if (s.finished) continue;
        const float len = s.clip->length;
        const float before = s.time;
        const float after = before + dt * s.speed;
        s.time = after;
        // Events of the states being faded in or played; one fading out has
        // already had its say.
        if (s.targetWeight > 0 && !s.clip->events.empty() && after > before) {
            if (s.clip->wrap == WrapMode::Loop && len > 0) {
                // Each pass of the loop covered by (before, after].
                const float firstPass = std::floor(before / len);
                // With length 1, a step from 0.9 to 2.2 covers passes 0 to 2. An event at 0.5 is
                // tested at 0.5, 1.5 and 2.5 and fires once, for 1.5.
                const float lastPass = std::floor(after / len);
                for (float pass = firstPass; pass <= lastPass; ++pass)
                    for (auto& e : s.clip->events) {
                        const float at = pass * len + e.time;
                        // The range is open at its start, so an event hit exactly by the end of
                        // one step is not sent again by the next. fresh closes it for the first
                        // step.
                        if ((at > before || (s.fresh && at >= before)) && at <= after) events.push_back(e.message);
                    }
            } else {
                for (auto& e : s.clip->events)
                    if ((e.time > before || (s.fresh && e.time >= before)) && e.time <= after)
                        events.push_back(e.message);
            }
        }
        // A step of zero leaves fresh set, so events at the start wait for the first real
        // movement.
        if (after > before) s.fresh = false;
        // A Clamp state does not finish, so it holds its end pose until it is stopped or faded
        // out.
        if (s.clip->wrap == WrapMode::Once && s.time >= len) s.finished = true;
    }
}

void ClipMixer::apply() {
    if (states_.empty()) return;
    float total = 0;
    for (auto& s : states_) total += s.weight;
    // Weights 1 and 0.5 become about 0.67 and 0.33. A total under 1 is left alone, and the rest
    // pose fills the gap below.
    const float norm = total > 1 ? 1 / total : 1;

    for (auto& b : bones_) {
        b.position = b.scale = Vec3(0);
        b.rotation = Quat(0, 0, 0, 0);
        b.positionWeight = b.rotationWeight = b.scaleWeight = 0;
    }
    for (auto& s : states_) {
        const float w = s.weight * norm;
        if (w <= 0) continue;
        const float t = localTime(s);
        const auto& curves = s.clip->curves;
        for (size_t i = 0; i < curves.size(); ++i) {
            const int bi = s.boneOf[i];
            if (bi < 0) continue;
            Bone& b = bones_[static_cast<size_t>(bi)];
            const Curve& c = curves[i];
            switch (c.property) {
                case Property::Position:
                    b.position += c.sampleVector(t) * w;
                    b.positionWeight += w;
                    break;
                case Property::Scale:
                    b.scale += c.sampleVector(t) * w;
                    b.scaleWeight += w;
                    break;
                case Property::Rotation: {
                    Quat q = c.sampleRotation(t);
                    // Same hemisphere as what is summed so far, or the blend cancels out.
                    if (b.rotationWeight > 0 && glm::dot(b.rotation, q) < 0) q = -q;
                    b.rotation += q * w;
                    b.rotationWeight += w;
                    break;
                }
            }
        }
    }
    for (auto& b : bones_) {
        SceneObject* obj = b.object.get();
        if (!obj) continue;
        // Weights are counted per property, and one without a weighted curve is not written. With
        // weight 0.25, key x 6 and rest x 2, the result is 1.5 + 1.5 = 3.
        if (b.positionWeight > 0) obj->setLocalPosition(b.position + b.restPosition * (1 - b.positionWeight));
        if (b.scaleWeight > 0) obj->setLocalScale(b.scale + b.restScale * (1 - b.scaleWeight));
        if (b.rotationWeight > 0) {
            Quat rest = b.restRotation;
            // q and -q are the same turn, so the sign that agrees with the sum is taken. The mix
            // is normalized because a weighted sum of differing unit quaternions is shorter than
            // 1.
            if (glm::dot(b.rotation, rest) < 0) rest = -rest;
            obj->setLocalRotation(glm::normalize(b.rotation + rest * (1 - b.rotationWeight)));
        }
    }
    // Faded out, or played once to the end: gone after their last pose.
    std::erase_if(states_, [](const State& s) {
        return (s.targetWeight <= 0 && s.weight <= 0) || (s.finished && s.clip->wrap == WrapMode::Once);
    });
}

void sendDueEvents(SceneObject& target, std::vector<std::string>& events) {
    if (events.empty()) return;
    std::vector<std::string> due;
    // The loop walks its own list, so a handler that changes the caller's vector cannot disturb
    // it.
    due.swap(events);
    Handle<SceneObject> self(&target);
    for (auto& message : due)
        if (SceneObject* obj = self.get()) obj->sendMessage(message);
}

}  // namespace fl::anim
