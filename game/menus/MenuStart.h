#pragma once
// The start card of "Menu": the view drifts slowly behind a "tap to start"
// card; a tap, or 3 s without one, opens the title menu.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

class MenuStart : public fl::Component {
public:
    fl::Handle<fl::SceneObject> view;  // drifted sideways while the card shows
    float wait = 3;
    float drift = 1.5f;  // world units over the wait

    static void bind(fl::ClassBinder<MenuStart>& c);
    void started() override;
    void update() override;
    void Open();

private:
    bool opened_ = false;
};

}  // namespace game
