#include "engine/platform/DisplayFit.h"

#include <algorithm>

namespace fl::platform {

namespace {
// Enough of the window on a display to grab its title bar and move it.
constexpr int kVisibleWidth = 100, kVisibleHeight = 50;

long long overlap(const DisplayRect& d, int x, int y, int w, int h) {
    const long long ow = std::min<long long>(d.x + d.width, static_cast<long long>(x) + w) - std::max(d.x, x);
    const long long oh = std::min<long long>(d.y + d.height, static_cast<long long>(y) + h) - std::max(d.y, y);
    return ow > 0 && oh > 0 ? ow * oh : 0;
}
}  // namespace

WindowPlace fitToDisplays(WindowPlace place, const std::vector<DisplayRect>& displays) {
    if (displays.empty()) return place;
    const DisplayRect* home = &displays.front();
    bool placed = false;
    if (place.x && place.y) {
        long long best = 0;
        for (const DisplayRect& d : displays) {
            const long long o = overlap(d, *place.x, *place.y, place.width, place.height);
            if (o > best) {
                best = o;
                home = &d;
            }
        }
        placed = best > 0;
    }
    place.width = std::clamp(place.width, 1, std::max(1, home->width));
    place.height = std::clamp(place.height, 1, std::max(1, home->height));
    if (placed) {
        // The top edge (title bar) on the display, and enough of the window inside it.
        const int minX = home->x - place.width + kVisibleWidth, maxX = home->x + home->width - kVisibleWidth;
        const int maxY = home->y + home->height - kVisibleHeight;
        if (*place.x < minX || *place.x > maxX || *place.y < home->y || *place.y > maxY) placed = false;
    }
    if (!placed) place.x = place.y = std::nullopt;
    return place;
}

}  // namespace fl::platform
