/*
 * Maps clip names to indexes in loaded_ and hands those indexes to a ClipMixer as state keys.
 * Entries are appended or replaced in place, not removed, so a key stays good for the player's
 * life. Clips come in through ensureLoaded, addClip or, on demand, indexOf; when a load fails
 * there, the error is logged and play or crossFade returns false. animate then advances the mixer,
 * writes the pose and sends the events.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace fl::anim {

void ClipPlayer::bind(ClassBinder<ClipPlayer>& c) {
    c.field("clips", &ClipPlayer::clips);
    c.field("defaultClip", &ClipPlayer::defaultClip);
    c.field("playAutomatically", &ClipPlayer::playAutomatically);
    c.op("stop", &ClipPlayer::stop);
}
FLETCHER_COMPONENT(ClipPlayer)

void ClipPlayer::ensureLoaded() {
    if (loadedList_) return;
    // The list is read once. A name added to clips later is loaded when it is first played.
    loadedList_ = true;
    mixer_.setRoot(&object());
    Runtime& rt = runtime();
    for (const auto& name : clips) {
        if (findIndex(name) >= 0) continue;
        try {
            loaded_.push_back(findClip(rt, name));
        } catch (const LoadError& e) {
            // Content errors are reported, not raised: the rest still plays.
            log::error(object().path(), ": ClipPlayer: ", e.what());
        }
    }
}

void ClipPlayer::created() {
    ensureLoaded();
    if (auto* s = runtime().subsystem<AnimationSystem>()) s->track(*this);
    // Playing can begin before this call, since indexOf loads on demand; a clip started that way
    // is kept.
    if (playAutomatically && !defaultClip.empty() && !mixer_.playing()) {
        play(defaultClip);
        // Pose now: components that follow a bone (a held apple) start from
        // the clip's pose, not from the rest pose of the model.
        mixer_.setRoot(&object());
        // No time passes here, so events at time 0 stay due until animate first moves the clip
        // forward.
        mixer_.apply();
    }
}

int ClipPlayer::findIndex(std::string_view name) const {
    for (size_t i = 0; i < loaded_.size(); ++i)
        if (loaded_[i]->name == name) return static_cast<int>(i);
    return -1;
}

int ClipPlayer::indexOf(std::string_view name) {
    ensureLoaded();
    int i = findIndex(name);
    if (i >= 0 || name.empty()) return i;
    try {
        loaded_.push_back(findClip(runtime(), std::string(name)));
        return static_cast<int>(loaded_.size()) - 1;
    } catch (const LoadError& e) {
        log::error(object().path(), ": ClipPlayer: ", e.what());
        return -1;
    }
}

void ClipPlayer::addClip(std::shared_ptr<const Clip> clip) {
    if (!clip) return;
    ensureLoaded();
    const int i = findIndex(clip->name);
    // A state already playing the old clip shares its ownership and runs on. The next play or
    // crossFade by this name takes the new one.
    if (i >= 0) loaded_[static_cast<size_t>(i)] = std::move(clip);
    else loaded_.push_back(std::move(clip));
}

const Clip* ClipPlayer::clip(std::string_view name) const {
    const int i = findIndex(name);
    return i >= 0 ? loaded_[static_cast<size_t>(i)].get() : nullptr;
}

bool ClipPlayer::play(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0) return false;
    mixer_.play(i, loaded_[static_cast<size_t>(i)]);
    return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fade) {
    const int i = indexOf(name);
    if (i < 0) return false;
    // restart is false, so repeated calls let a running clip keep its time.
    mixer_.crossFade(i, loaded_[static_cast<size_t>(i)], fade, false);
    return true;
}

void ClipPlayer::stop() { mixer_.stop(); }

bool ClipPlayer::isPlaying(std::string_view name) const {
    const int i = findIndex(name);
    // A clip that is fading out still counts as playing.
    return i >= 0 && mixer_.find(i) != nullptr;
}

std::string ClipPlayer::currentClip() const {
    const ClipMixer::State* best = nullptr;
    // The target decides before the weight: a clip at 0.1 fading in beats one at 0.9 fading out.
    for (auto& s : mixer_.states())
        if (!best || s.targetWeight > best->targetWeight ||
            (s.targetWeight == best->targetWeight && s.weight > best->weight))
            best = &s;
    return best ? best->clip->name : std::string();
}

float ClipPlayer::weight(std::string_view name) const {
    const int i = findIndex(name);
    const ClipMixer::State* s = i >= 0 ? mixer_.find(i) : nullptr;
    // This is the fade weight, before apply scales down a total above 1.
    return s ? s->weight : 0.0f;
}

float ClipPlayer::time(std::string_view name) const {
    const int i = findIndex(name);
    const ClipMixer::State* s = i >= 0 ? mixer_.find(i) : nullptr;
    return s ? s->time : 0.0f;
}

void ClipPlayer::animate(float dt) {
    if (!mixer_.playing()) return;
    mixer_.setRoot(&object());
    events_.clear();
    mixer_.advance(dt, events_);
    mixer_.apply();
    // Sending comes last because a handler may destroy this object.
    sendDueEvents(object(), events_);
}

}  // namespace fl::anim
