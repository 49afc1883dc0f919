#include "game/ui/Notice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

namespace {
constexpr float kDrawOrder = fl::ScreenImage::kOverLabels + 10;  // over pages and cards alike
constexpr float kBoardAspect = 96.0f / 640;                       // the toast board's artwork
// Below the achievement toast (at 0.9), which a notice may come with.
constexpr float kHeight = 0.76f;
}  // namespace

void Notice::bind(fl::ClassBinder<Notice>&) {}

void Notice::show(fl::Runtime& rt, const std::string& text) {
    if (fl::SceneObject* old = rt.find(kObjectName)) rt.destroy(old);
    fl::SceneObject& root = rt.createObject(kObjectName);
    rt.dontDestroyOnLoad(root);
    auto& board = root.addComponent<fl::ScreenImage>();
    board.texture = "ui_toast";
    auto& label = root.addComponent<fl::ScreenText>();
    label.text = text;
    label.bold = true;
    label.anchor = fl::TextAnchor::Center;
    label.color = {1, 0.96f, 0.86f, 1};
    auto& notice = root.addComponent<Notice>();
    notice.board_ = &board;
    notice.label_ = &label;
    notice.layOut();
}

// A third of a 16:9 screen's width (at least 220 px), near the top centre;
// a long message is set smaller to keep to its board.
void Notice::layOut() {
    const fl::Runtime& rt = runtime();
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    const float width = std::max(220.0f, std::min(W, H * 16 / 9) / 3), height = width * kBoardAspect;
    const float fade = std::clamp(1 - (age_ - kShownFor) / kFadeFor, 0.0f, 1.0f);
    if (board_) {
        board_->position = {0.5f, kHeight, kDrawOrder};
        board_->inset = {-width / 2, -height / 2, width, height};
        board_->color = {0.5f, 0.5f, 0.5f, 0.5f * fade};
    }
    if (label_) {
        // Right of the board's star, within the rest of it.
        label_->position = {0.5f + width * 0.06f / W, kHeight + height * 0.04f / H, kDrawOrder + 1};
        label_->fontSize = std::max(14, static_cast<int>(std::lround(height * 0.42f)));
        label_->maxWidth = width * 0.78f;
        label_->color.w = fade;
    }
}

void Notice::update() {
    age_ += runtime().time().unscaledDeltaTime;
    if (age_ >= kShownFor + kFadeFor) {
        runtime().destroy(&object());
        return;
    }
    layOut();
}

}  // namespace game

using game::Notice;
FLETCHER_COMPONENT(Notice)
