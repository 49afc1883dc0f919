/*
 * Registers a component that adds no behaviour to its object.
 */
#include "game/range/HandleEffect.h"

#include "engine/core/ClassBinder.h"

using game::HandleEffect;
FLETCHER_COMPONENT(HandleEffect)
