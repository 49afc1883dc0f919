#pragma once
// The clip player: plays clips by name on its object's child hierarchy, with
// a default clip and cross-fades. Scene fields:
//   "clips": ["Idle", "Wave"]   loaded from content/clips when created
//   "defaultClip": "Idle"       played when created, if "playAutomatically"
// Clips not in the list are loaded by name when first played. Events of a
// playing clip send their message to this object when playback passes them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/anim/ClipMixer.h"
#include "engine/core/Component.h"

namespace fl::anim {

class ClipPlayer : public Component {
public:
    static constexpr float kDefaultFade = 0.3f;

    std::vector<std::string> clips;
    std::string defaultClip;
    bool playAutomatically = true;

    static void bind(ClassBinder<ClipPlayer>& c);
    void created() override;

    const std::string& defaultClipName() const { return defaultClip; }

    // False when there is no clip of that name.
    bool play(std::string_view name);
    bool play() { return play(defaultClip); }
    bool crossFade(std::string_view name, float fade = kDefaultFade);
    void stop();

    bool isPlaying(std::string_view name) const;
    bool isPlaying() const { return mixer_.playing(); }
    // The clip being played or faded in ("" when none).
    std::string currentClip() const;
    // Blend weight of a clip (0 when it is not playing).
    float weight(std::string_view name) const;
    // Seconds into the clip's playback, not wrapped.
    float time(std::string_view name) const;

    // A clip made in code (replaces one of the same name).
    void addClip(std::shared_ptr<const Clip> clip);
    const Clip* clip(std::string_view name) const;

    // Called by the animation system once a frame.
    void animate(float dt);

private:
    int indexOf(std::string_view name);
    int findIndex(std::string_view name) const;
    void ensureLoaded();

    std::vector<std::shared_ptr<const Clip>> loaded_;
    bool loadedList_ = false;
    ClipMixer mixer_;
    std::vector<std::string> events_;
};

}  // namespace fl::anim
