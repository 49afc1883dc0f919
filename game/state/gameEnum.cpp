/*
 * Registers the holder of shared key names as a component without bound fields.
 */
#include "game/state/gameEnum.h"

#include "engine/core/ClassBinder.h"

using game::gameEnum;
FLETCHER_COMPONENT(gameEnum)
