/*
 * Registers a component with no fields, ops or hooks.
 */
#include "game/menus/testtt.h"

#include "engine/core/ClassBinder.h"

using game::testtt;
FLETCHER_COMPONENT(testtt)
