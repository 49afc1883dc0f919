#pragma once
// The interface artwork's shared look: the palette, round buttons and the
// cream board on dark wood.
#include "tools/generators/Canvas.h"

namespace fl::gen {

inline const Rgba kCream = rgb(0xfff4dc);
inline const Rgba kWood = rgb(0x9a5b2e);
inline const Rgba kWoodDark = rgb(0x5c3317);
inline const Rgba kGreen = rgb(0x3f8f3a);
inline const Rgba kGreenDark = rgb(0x25602a);
inline const Rgba kRed = rgb(0xc8402f);
inline const Rgba kGold = rgb(0xe8b030);
inline const Rgba kShadow = {0, 0, 0, 0.35f};

// A round button filling a square canvas: drop shadow, rim, domed face.
void roundButton(Canvas& c, const Rgba& face, const Rgba& rim);
// The board, at any size (drawn for 512 x 320 and scaled by height).
Canvas board(int width, int height);

}  // namespace fl::gen
