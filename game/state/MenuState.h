#pragma once
// The run state of the menus: the mode chosen, the menu music, the range's
// chapter locks and the sound switch's last state.
#include <array>

#include "game/state/Chapters.h"

#include "engine/core/Runtime.h"

namespace game {

struct MenuState {
    static constexpr int kChapters = chapters::kCount;
    bool classicMode = true;
    bool bgPlaying = false;
    // Element i is true while chapter i+1 is locked ("Chapterselection.locks").
    std::array<bool, kChapters> locks = {false, true, true, true, true, true, true, true, true, true, true, true};
    bool mute1 = false;  // "mute.mute1"
};

inline MenuState& menuState(fl::Runtime& rt) { return rt.runState().get<MenuState>(); }

}  // namespace game
