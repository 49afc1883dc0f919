#pragma once
// The words a scene is written with, in the player's language: as each
// scene loads, its screen and world texts that the catalogue knows are put
// in the language in use, and put again when the player picks another (what
// the game writes later it translates itself).
#include <string>
#include <unordered_map>

#include "engine/core/Subsystem.h"

namespace fl {
class Component;
}

namespace game {

class SceneWords : public fl::Subsystem {
public:
    void sceneLoaded(fl::Runtime& rt, fl::Scene& scene) override;
    void componentDestroying(fl::Runtime& rt, fl::Component& c) override;
    // The language in use changed: every scene text it translated is put
    // in the new one, from its English.
    void retranslate(fl::Runtime& rt);

    struct Words {
        std::string english, shown;  // the scene's text, and what was put there for it
    };

private:
    std::unordered_map<fl::Component*, Words> words_;
};

}  // namespace game
