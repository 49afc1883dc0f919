#pragma once
// The apple level director. For now it holds its run-state fields, which the
// shooting controller already reads and writes.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"

namespace game {

class GameManager : public fl::Component {
public:
    static inline fl::Handle<GameManager> obj;
    static inline fl::Handle<fl::ScreenImage> help;
    static inline bool CheckLevelFail = false;
    static inline bool levelFailed = false;

    // The apple put up by the last classic-mode advance.
    fl::Handle<fl::SceneObject> apple;

    static void bind(fl::ClassBinder<GameManager>& c);
    void arrowAnim() {}
    // A character hit releases and hides the classic-mode apple.
    void removeapple();
};

}  // namespace game
