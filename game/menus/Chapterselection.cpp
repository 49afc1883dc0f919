#include "game/menus/Chapterselection.h"

#include "engine/core/RunState.h"

using game::Chapterselection;
FLETCHER_COMPONENT(Chapterselection)
FLETCHER_RUN_STATE(Chapterselection, locks)
