#pragma once
// The 2D main menu. For now it holds the run-state choice between the
// numbered levels and classic mode, which the play scenes read.
#include "engine/core/Component.h"

namespace game {

class MenuManager : public fl::Component {
public:
    // A play scene entered before any menu choice runs in classic mode.
    static inline bool classicMode = true;

    static void bind(fl::ClassBinder<MenuManager>& c);
};

}  // namespace game
