/*
 * Moves a board and its label as a pair between a hidden and a shown height. Show starts the slide
 * in and books Hide by name for later; both keep the same offset between the two images, so the
 * text stays on its board.
 */
#include "game/screens/AchievementToast.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {
const fl::OpName kHide{"Hide"};
constexpr float kTextAbove = 0.045f;  // the text's baseline above the board's bottom
}  // namespace

void AchievementToast::bind(fl::ClassBinder<AchievementToast>& c) {
    c.field("board", &AchievementToast::board);
    c.field("label", &AchievementToast::label);
    c.field("shownY", &AchievementToast::shownY);
    c.field("hiddenY", &AchievementToast::hiddenY);
    c.field("stay", &AchievementToast::stay);
    // The name must match kHide, which Show hands to invoke.
    c.op("Hide", &AchievementToast::Hide);
}

void AchievementToast::started() {
    if (board) board->position.y = hiddenY;
    if (label) label->position.y = hiddenY + kTextAbove;
}

void AchievementToast::Show(const std::string& text) {
    if (label) label->text = text;
    fl::tween::move(board.get(), {.y = shownY, .time = 0.35f, .ease = fl::tween::Ease::easeOutBack});
    fl::tween::move(label.get(), {.y = shownY + kTextAbove, .time = 0.35f, .ease = fl::tween::Ease::easeOutBack});
    // Restarts the stay: without this, a second note shown 2 s into a 3 s stay would be hidden
    // after 1 s.
    cancelInvoke(kHide);
    invoke(kHide, stay);
}

void AchievementToast::Hide() {
    fl::tween::move(board.get(), {.y = hiddenY, .time = 0.3f, .ease = fl::tween::Ease::easeInBack});
    fl::tween::move(label.get(), {.y = hiddenY + kTextAbove, .time = 0.3f, .ease = fl::tween::Ease::easeInBack});
}

}  // namespace game

using game::AchievementToast;
FLETCHER_COMPONENT(AchievementToast)
