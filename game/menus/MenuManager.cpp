#include "game/menus/MenuManager.h"

#include "engine/core/RunState.h"

using game::MenuManager;
FLETCHER_COMPONENT(MenuManager)
FLETCHER_RUN_STATE(MenuManager, classicMode)
