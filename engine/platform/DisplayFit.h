#pragma once
// A remembered window placement fitted to the displays present now: a
// monitor unplugged since, or a damaged settings file, must not open the
// window off every screen or larger than any of them.
#include <optional>
#include <vector>

namespace fl::platform {

struct DisplayRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlace {
    std::optional<int> x, y;  // none: centred
    int width = 0, height = 0;
};

// The size is kept within the display the window lands on (the first one
// when its place is off all of them); a place from which too little of the
// window would show on any display is dropped, so the window is centred.
// With no display known, the placement is returned as it came.
WindowPlace fitToDisplays(WindowPlace place, const std::vector<DisplayRect>& displays);

}  // namespace fl::platform
