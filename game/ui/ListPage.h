#pragma once
// A page of rows over whatever screen opened it: a board with a title, rows
// of words in one or more columns (a row can be dimmed), and a close
// button. A press on the close button or beside the board, or Esc, closes
// it; while it shows, nothing under it is pressed. The achievements and the
// records pages are made of it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl {
class Runtime;
}

namespace game {

struct ListRow {
    std::string left, right;
    bool lit = true;  // false: dimmed (not reached, not won yet)
};

class ListPage : public fl::Component {
public:
    // Over the GUI labels too (a result page's score): a page covers the screen it opens on.
    static constexpr float kDrawOrder = fl::ScreenImage::kOverLabels + 1;

    static void bind(fl::ClassBinder<ListPage>& c);
    // Opens a page named `name` (replacing one open under that name).
    static ListPage& open(fl::Runtime& rt, const std::string& name, const std::string& title,
                          const std::vector<ListRow>& rows, int columns = 1);
    // Closes the page opened last; false when none is open.
    static bool closeTop(fl::Runtime& rt);
    static bool anyOpen(fl::Runtime& rt);
    void update() override;

private:
    void layOut();
    fl::Handle<fl::ScreenImage> backdrop_, board_, close_;
    fl::Handle<fl::ScreenText> title_;
    std::vector<fl::Handle<fl::ScreenText>> left_, right_;
    std::vector<bool> lit_;
    int columns_ = 1;
    bool opening_ = true;
};

}  // namespace game
