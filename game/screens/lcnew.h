#pragma once
// The level-complete page's backdrop: fits "lcdummy" and "lcbg" to the
// screen width when it starts.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"

namespace game {

class lcnew : public fl::Component {
public:
    fl::Handle<fl::ScreenImage> lcdummy, lcbg;

    static void bind(fl::ClassBinder<lcnew>& c);
    void started() override;
};

}  // namespace game
