#pragma once
// The words a scene is written with, in the player's language: as each
// scene loads, its screen and world texts that the catalogue knows are put
// in the language in use (what the game writes later it translates itself).
#include "engine/core/Subsystem.h"

namespace game {

class SceneWords : public fl::Subsystem {
public:
    void sceneLoaded(fl::Runtime& rt, fl::Scene& scene) override;
};

}  // namespace game
