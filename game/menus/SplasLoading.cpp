/*
 * Stretches the splash picture over the screen, sizes the loading picture if there is one, and
 * then checks each frame whether the menu scene is loaded, so that it can destroy its own object.
 */
#include "game/menus/SplasLoading.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/state/SceneNames.h"
#include "game/ui/GuiTextureSizer.h"

namespace game {

void SplasLoading::bind(fl::ClassBinder<SplasLoading>& c) {
    c.field("SplasScreen", &SplasLoading::SplasScreen);
    c.field("loadingGui", &SplasLoading::loadingGui);
}

void SplasLoading::started() {
    fl::Runtime& rt = runtime();
    // The inset starts at 0, 0 and takes the screen's size, 1920 by 1080 on such a screen. It is
    // set once, at the start.
    if (SplasScreen)
        SplasScreen->inset = {0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    if (loadingGui) GuiTextureSizer(loadingGui.get(), 1300, 800);
}

void SplasLoading::GuiTextureSizer(fl::ScreenImage* image, float textureWidth, float textureHeight) {
    // Without game:: the name would mean this method and not the shared helper.
    game::GuiTextureSizer::apply(runtime(), image, textureWidth, textureHeight, buildTexPageWidth, buildTexPageHeight);
}

void SplasLoading::update() {
    if (runtime().loadedSceneName() == scenes::kMenu) runtime().destroy(&object());
}

}  // namespace game

using game::SplasLoading;
FLETCHER_COMPONENT(SplasLoading)
