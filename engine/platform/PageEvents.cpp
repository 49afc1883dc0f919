/*
 * Passes a shown scene's name to the page's optional onSceneShown hook in a browser build;
 * elsewhere it does nothing.
 */
#include "engine/platform/PageEvents.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, fletcher_scene_shown, (const char* scene), {
    if (Module.onSceneShown) Module.onSceneShown(UTF8ToString(scene));
});
#endif

namespace fl::platform {

void tellPageSceneShown(const std::string& scene) {
#ifdef __EMSCRIPTEN__
    fletcher_scene_shown(scene.c_str());
#else
    (void)scene;
#endif
}

}  // namespace fl::platform
