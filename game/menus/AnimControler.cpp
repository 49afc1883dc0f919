/*
 * Registers the AnimControler component with the engine and adds no behaviour here.
 */
#include "game/menus/AnimControler.h"

#include "engine/core/ClassBinder.h"

using game::AnimControler;
FLETCHER_COMPONENT(AnimControler)
