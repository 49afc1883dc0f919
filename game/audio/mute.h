#pragma once
// The run-only mute toggle: while a scene holds it, the listener volume
// follows mute1 every frame and the saved "Sound" is left alone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"

namespace game {

class mute : public fl::Component {
public:
    std::string muteTex, unMuteTex;
    fl::Handle<fl::ScreenImage> soundoff;

    static void bind(fl::ClassBinder<mute>& c);
    void started() override;
    void update() override;
};

}  // namespace game
