#include "game/state/gameEnum.h"

using game::gameEnum;
FLETCHER_COMPONENT(gameEnum)
