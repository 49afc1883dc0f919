#pragma once
// The 3D title menu ("menunew"): slides its title, buttons, apple and arrow
// in when it starts, and acts on the object a press's ray hits: play opens
// the level map, classic starts classic mode, settings opens the settings,
// awards and ranks open the achievements and the records, more opens the
// range's chapters and quit asks whether to quit.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace game {

class MenuPage : public fl::Component {
public:
    fl::Handle<fl::SceneObject> title, start, classicmode, achiv, lb, mg, settings, apple, arrow, quit;

    static void bind(fl::ClassBinder<MenuPage>& c);
    void started() override;
    void update() override;

    void menutween();
    void clickcontrol(const fl::Vec2& pos);
    void effectfun() {}
    void MenuAds() {}
};

}  // namespace game
