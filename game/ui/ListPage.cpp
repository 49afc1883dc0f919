/*
 * Builds a modal page out of screen images and texts under one tagged root object, and runs it
 * until a press closes it. The tag is the record of which pages are open, so anyOpen and closeTop
 * search the scene by it instead of keeping a list. Each update lays the page out again from the
 * current screen size, then uses up the pointer's press so that components running later do not
 * act on it. Destroying the root is how a page closes, whether from update, closeTop or a
 * reopening under the same name.
 */
#include "game/ui/ListPage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/ui/ClickSound.h"
#include "game/ui/PageParts.h"

namespace game {

namespace {
constexpr const char* kTag = "ListPage";
const fl::Vec4 kDim{kPageInk.x, kPageInk.y, kPageInk.z, 0.45f};

fl::ScreenText& addText(fl::Runtime& rt, fl::SceneObject& parent, const char* name, const std::string& text,
                        fl::TextAnchor anchor) {
    return addPageText(rt, parent, name, text, anchor, kPageInk);
}
}  // namespace

void ListPage::bind(fl::ClassBinder<ListPage>& c) {
    // Before the screens' own hooks, so that they see no press it takes.
    c.order(-400);
}

bool ListPage::anyOpen(fl::Runtime& rt) { return !rt.findAllWithTag(kTag).empty(); }

bool ListPage::closeTop(fl::Runtime& rt) {
    const auto open = rt.findAllWithTag(kTag);
    if (open.empty()) return false;
    rt.destroy(open.back());
    return true;
}

ListPage& ListPage::open(fl::Runtime& rt, const std::string& name, const std::string& title,
                         const std::vector<ListRow>& rows, int columns) {
    // The old page goes first, so reopening a name rebuilds the page with fresh rows instead of
    // stacking a second one.
    if (fl::SceneObject* old = rt.find(name)) rt.destroy(old);
    fl::SceneObject& root = rt.createObject(name);
    root.setTag(kTag);
    auto& page = root.addComponent<ListPage>();
    const auto image = [&](const char* n, const char* texture) {
        return fl::Handle<fl::ScreenImage>(&addPageImage(rt, root, n, texture));
    };
    page.backdrop_ = image("ListBackdrop", "ui_backdrop");
    page.board_ = image("ListBoard", "ui_panel_plain");
    page.close_ = image("ListClose", "ui_close");
    page.close_->pressable = true;
    page.title_ = &addText(rt, root, "ListTitle", title, fl::TextAnchor::Center);
    // At least one column, since layOut divides by this count.
    page.columns_ = std::max(1, columns);
    // The three lists grow together: layOut uses one index for a row's left text, right text and
    // lit flag.
    for (size_t i = 0; i < rows.size(); ++i) {
        page.left_.emplace_back(&addText(rt, root, "ListRowLeft", rows[i].left, fl::TextAnchor::Left));
        page.right_.emplace_back(&addText(rt, root, "ListRowRight", rows[i].right, fl::TextAnchor::Right));
        page.lit_.push_back(rows[i].lit);
    }
    // Placed at once, so the parts have their positions before the page's first update.
    page.layOut();
    return page;
}

// The board fills most of a 16:9 area of the screen; the rows share its
// inside, column by column, at a size that fits the longest.
void ListPage::layOut() {
    const fl::Runtime& rt = runtime();
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    // The width is held by both screen sides, and the height by the width: 1920 x 1080 gives a
    // board of about 1574 x 972, while an upright 1080 x 1920 gives about 994 x 616.
    const float w = std::min(W * 0.92f, H * 16 / 9 * 0.82f), h = std::min(H * 0.9f, w * 0.62f);
    if (backdrop_) {
        backdrop_->position = {0, 0, kDrawOrder};
        backdrop_->inset = {0, 0, W, H};
    }
    if (board_) {
        board_->position = {0.5f, 0.5f, kDrawOrder + 1};
        board_->inset = {-w / 2, -h / 2, w, h};
    }
    // At least 44 pixels a side, so the button stays easy to press on a small screen. It sits over
    // the board's top right corner, sticking out by 15% of its side.
    const float side = std::max(44.0f, h * 0.14f);
    if (close_) {
        close_->position = {0.5f, 0.5f, kDrawOrder + 3};
        close_->inset = {w / 2 - side * 0.85f, h / 2 - side * 0.85f, side, side};
    }
    // Inside the board's wooden rim (the artwork's inner card).
    const float left = (W - w) / 2 + w * 0.08f, innerW = w * 0.84f, top = (H + h) / 2 - h * 0.17f;
    if (title_) {
        title_->position = {0.5f, top / H, kDrawOrder + 2};
        title_->fontSize = std::max(14, static_cast<int>(std::lround(h * 0.075f)));
    }
    const size_t n = left_.size();
    // Rounded up, so the last column takes the shortfall: 7 rows in 2 columns give 4 and 3.
    const size_t perColumn = (n + columns_ - 1) / std::max(1, columns_);
    const float rowsTop = top - h * 0.08f, rowsBottom = (H - h) / 2 + h * 0.14f;
    // A short list keeps rows of 9% of the board's height and leaves space below; a long one
    // shrinks them to fit.
    const float rowH = perColumn > 0 ? std::min(h * 0.09f, (rowsTop - rowsBottom) / static_cast<float>(perColumn)) : 0;
    const float colW = innerW / static_cast<float>(columns_), gap = colW * 0.06f;
    // Both texts of a row share one line, with two letters' room between them. A longest row of 18
    // + 5 letters counts as 25, so 620 usable pixels allow a size of 40, unless the row height
    // asks for less.
    size_t longest = 1;
    for (size_t i = 0; i < n; ++i)
        longest = std::max(longest, (left_[i] ? left_[i]->text.size() : 0) + (right_[i] ? right_[i]->text.size() : 0) + 2);
    // Bold glyphs average about 0.62 em.
    const float font = std::min(rowH * 0.62f, (colW - gap) / (0.62f * static_cast<float>(longest)));
    for (size_t i = 0; i < n; ++i) {
        const size_t col = i / std::max<size_t>(1, perColumn), row = i % std::max<size_t>(1, perColumn);
        // Screen y grows upward, so later rows subtract; the half row centres the text in its
        // slot.
        const float y = rowsTop - rowH * (static_cast<float>(row) + 0.5f);
        const float x0 = left + colW * static_cast<float>(col), x1 = x0 + colW - gap;
        for (auto* t : {left_[i].get(), right_[i].get()}) {
            if (!t) continue;
            t->position = {(t == left_[i].get() ? x0 : x1) / W, y / H, kDrawOrder + 2};
            t->fontSize = std::max(10, static_cast<int>(std::lround(font)));
            t->color = lit_[i] ? kPageInk : kDim;
        }
    }
}

void ListPage::update() {
    fl::Runtime& rt = runtime();
    layOut();
    fl::Pointer& pointer = rt.pointer();
    // The first update drops whatever press is pending, as it may be the one that opened the page
    // and would close it again at once. The exchange stands first so that the flag is cleared even
    // when there is no press.
    if (std::exchange(opening_, false) || !pointer.wentDown) {
        pointer.wentDown = false;
        return;
    }
    // A press on the board away from the close button falls through: the page stays open, but the
    // press is still used up below.
    if ((close_ && close_->pressed()) || !(board_ && board_->pressed())) {
        ClickSound::play(rt);
        rt.destroy(&object());
    }
    pointer.wentDown = false;  // nothing under the page is pressed
}

}  // namespace game

using game::ListPage;
FLETCHER_COMPONENT(ListPage)
