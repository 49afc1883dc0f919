#pragma once
// A breakable jar or fan blade, by its object's name ("jar" or "fan"). An
// arrow striking it bursts it: effect, arrow and prop gone, "500" on the
// score display, and the prop counted in rangeState(runtime()).num_jars. A jar
// struck by anything also plays the arrow-hit sound.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenText.h"
#include "game/state/RangeState.h"

namespace game {

class soundcontroller;

class bottleBlastScript : public fl::Component {
public:
    fl::Handle<fl::SceneObject> scoreobj;
    fl::Handle<fl::WorldText> textDisplay;
    fl::Handle<soundcontroller> sc;

    static void bind(fl::ClassBinder<bottleBlastScript>& c);
    void started() override;
    void collisionEntered(const fl::Collision& collision) override;

private:
    // t: how long the score display waits before it rises.
    void burst(fl::SceneObject& arrow, float t);
    void playHitSound();
};

}  // namespace game
