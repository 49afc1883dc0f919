/*
 * Applies the engine's component macro to LoadingSet and does nothing else.
 */
#include "game/menus/LoadingSet.h"

#include "engine/core/ClassBinder.h"

using game::LoadingSet;
FLETCHER_COMPONENT(LoadingSet)
