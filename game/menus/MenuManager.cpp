#include "game/menus/MenuManager.h"

#include "engine/core/ClassBinder.h"

using game::MenuManager;

void MenuManager::bind(fl::ClassBinder<MenuManager>& c) { c.state("classicMode", &MenuManager::classicMode); }

FLETCHER_COMPONENT(MenuManager)
