#pragma once
// The splash picture (and an optional loading picture) over the whole
// screen; it removes its object once the scene "Menu" is the loaded one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"

namespace game {

class SplasLoading : public fl::Component {
public:
    fl::Handle<fl::ScreenImage> SplasScreen, loadingGui;
    float buildTexPageWidth = 1366;
    float buildTexPageHeight = 768;

    static void bind(fl::ClassBinder<SplasLoading>& c);
    void started() override;
    void update() override;
};

}  // namespace game
