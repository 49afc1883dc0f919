#pragma once
// A page's layout as a table: one row per screen image, with its artwork
// size measured on the page's build page, where it waits, and the tween that
// brings it in. The result pages and the pause pop-up each keep one table;
// this one piece of code reads it.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScreenImage.h"

namespace fl {
class Runtime;
}

namespace game {

// The reference page a page's artwork was measured on, set in its scene.
struct BuildPage {
    float width = 1366, height = 768;
    float k = 1;
};

// An image may have several rows (a fade and a scale); only the first needs
// its size and place.
struct PageRow {
    enum class Entrance { None, Move, Fade, Scale };
    fl::ScreenImage* image = nullptr;  // rows of a missing image are passed over
    std::optional<fl::Vec2> artwork;   // sized from the build page when given
    std::optional<fl::Vec3> waits;     // its place before it comes in, when given
    Entrance entrance = Entrance::None;
    fl::tween::Def tween{};
};

// Sizes every row's image, then places them, each in row order.
void layOutPage(fl::Runtime& rt, const BuildPage& page, const std::vector<PageRow>& rows);
// A round button stays round whatever the screen's shape: its size becomes
// the smaller of its width and height, about the same centre.
void keepRound(fl::ScreenImage* button);

// Starts the rows' entrances, in row order.
void bringInPage(const std::vector<PageRow>& rows);

}  // namespace game
