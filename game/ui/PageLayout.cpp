/*
 * Reads a page's rows in passes: layOutPage gives the images their size and then their waiting
 * place, and bringInPage starts the tweens from the same rows. keepRound squares a size already
 * set, so it belongs after the sizing.
 */
#include "game/ui/PageLayout.h"

#include <algorithm>

#include "game/ui/GuiTextureSizer.h"
#include "game/ui/PlaceImage.h"

namespace game {

void layOutPage(fl::Runtime& rt, const BuildPage& page, const std::vector<PageRow>& rows) {
    for (const PageRow& row : rows)
        if (row.artwork)
            GuiTextureSizer::apply(rt, row.image, row.artwork->x, row.artwork->y, page.width, page.height, page.k);
    for (const PageRow& row : rows)
        if (row.waits) placeImage(row.image, *row.waits);
}

void keepRound(fl::ScreenImage* button) {
    if (!button) return;
    fl::Rect& r = button->inset;
    const float side = std::min(r.width, r.height);
    // Half the surplus goes to each side: 100 x 60 becomes 60 x 60 with x moved by 20.
    r.x += (r.width - side) / 2;
    r.y += (r.height - side) / 2;
    r.width = r.height = side;
}

void bringInPage(const std::vector<PageRow>& rows) {
    for (const PageRow& row : rows) {
        if (!row.image) continue;
        if (row.entrance == PageRow::Entrance::Move) fl::tween::move(row.image, row.tween);
        else if (row.entrance == PageRow::Entrance::Fade) fl::tween::fade(row.image, row.tween);
        else if (row.entrance == PageRow::Entrance::Scale) fl::tween::scale(row.image, row.tween);
    }
}

}  // namespace game
