#pragma once
// Lets a scene fit any image by width: when it starts, fits the screen image
// of its own scene object with WidthFit::FindAndFit and keeps it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"

namespace game {

class guifit : public fl::Component {
public:
    fl::Handle<fl::ScreenImage> thisname;

    static void bind(fl::ClassBinder<guifit>& c);
    void started() override;
};

}  // namespace game
