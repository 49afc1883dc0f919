#pragma once
// The effect player of a play scene (on "soundclipps"): each effect sets the
// source's clip and plays it from the start, cutting off the one before.
#include <string>

#include "engine/core/Component.h"

namespace fl {
class AudioSource;
}

namespace game {

class soundcontroller : public fl::Component {
public:
    // Arms the bow-pull sound: disarmed by a pull, re-armed by a loosed arrow
    // or an early release.

    std::string levelcompletesound, levelfailsound, bowpullsound, bowreleasesound, arrowhitsound,
        bottleblastsound, potblast;

    static void bind(fl::ClassBinder<soundcontroller>& c);

    void levelcompletesoundd();
    void levelfailsoundd();
    void bowpull();
    void bowreleasee();
    void playArrowHitSound();
    void playBottleBlastSound();
    void playPotBlastSound();

private:
    void playClip(const std::string& clip);
};

}  // namespace game
