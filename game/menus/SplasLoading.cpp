/*
 * Sizes the splash picture to the screen once at the start, lays out the loading picture on the
 * build page, and then waits for the menu scene.
 */
#include "game/menus/SplasLoading.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/state/SceneNames.h"
#include "game/ui/PageLayout.h"

namespace game {

void SplasLoading::bind(fl::ClassBinder<SplasLoading>& c) {
    c.field("SplasScreen", &SplasLoading::SplasScreen);
    c.field("loadingGui", &SplasLoading::loadingGui);
}

void SplasLoading::started() {
    fl::Runtime& rt = runtime();
    if (SplasScreen)
        SplasScreen->inset = {0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    layOutPage(rt, {buildTexPageWidth, buildTexPageHeight},
               {{loadingGui.get(), fl::Vec2{1300, 800}, {}, PageRow::Entrance::None, {}}});
}

// Polls the loaded scene's name, so the object goes at the first update that finds the menu
// loaded.
void SplasLoading::update() {
    if (runtime().loadedSceneName() == scenes::kMenu) runtime().destroy(&object());
}

}  // namespace game

using game::SplasLoading;
FLETCHER_COMPONENT(SplasLoading)
