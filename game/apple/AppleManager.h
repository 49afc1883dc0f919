#pragma once
// The apple set of a level root: lets the level's remaining apples drop when
// the character is hit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

class AppleManager : public fl::Component {
public:
    // Run state: the bound of ActiveIsK. Nothing sets it.

    // Scene-set: the apples (entries may be gone: shot) and how many to release.
    std::vector<fl::Handle<fl::SceneObject>> apple;
    int32_t legthI = 0;

    static void bind(fl::ClassBinder<AppleManager>& c);

    void DeActiveIsK();
    void ActiveIsK();
};

}  // namespace game
