#include "game/menus/NoBehaviour.h"

#include "engine/core/ClassBinder.h"

using game::NoBehaviour;
FLETCHER_COMPONENT_AS(NoBehaviour, "testtt")
FLETCHER_COMPONENT_AS(NoBehaviour, "LoadingSet")
FLETCHER_COMPONENT_AS(NoBehaviour, "AnimControler")
// Once it also named the saved keys "Score" and "LevelsUnlocked"; those are
// in game/state/SavedKeys.h now.
FLETCHER_COMPONENT_AS(NoBehaviour, "gameEnum")
