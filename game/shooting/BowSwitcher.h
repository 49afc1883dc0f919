#pragma once
// Shows the chosen one of the six bow models under its holder and sets the
// force its arrows leave with.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

class BowSwitcher : public fl::Component {
public:

    fl::Handle<fl::SceneObject> bow1, bow2, bow3, bow4, bow5, bow6;

    static void bind(fl::ClassBinder<BowSwitcher>& c);
    void started() override;
    void switchTo(int bno);
    // The force of a bow number (any other number: 5000).
    static int strengthOf(int bno);

private:
    static void showRenderers(fl::SceneObject* model, bool on);
};

}  // namespace game
