#include "game/menus/Chapterselection.h"

#include "engine/core/ClassBinder.h"

using game::Chapterselection;

void Chapterselection::bind(fl::ClassBinder<Chapterselection>& c) { c.state("locks", &Chapterselection::locks); }

FLETCHER_COMPONENT(Chapterselection)
