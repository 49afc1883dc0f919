#pragma once
// The sound toggle that keeps the player's choice in the saved "Sound".
#include <string>

#include "engine/core/Component.h"

namespace game {

class SoundOnOff : public fl::Component {
public:
    std::string onTexture, OffTexture;

    static void bind(fl::ClassBinder<SoundOnOff>& c);
    void started() override;
    void update() override;
};

// Sound is on only when the saved "Sound" is exactly "On".
bool soundIsOn(const std::string& saved);

}  // namespace game
