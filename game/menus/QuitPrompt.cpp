/*
 * Builds, lays out and answers the quit question. The prompt has no stored open flag: it is open
 * exactly while an object named kObjectName can be found, which shown() tests and toggle() uses to
 * choose between destroying and creating it. Once created, update() lays the parts out again each
 * frame, then consumes the press, so components ordered after it find wentDown already cleared.
 */
#include "game/state/Language.h"
#include "game/menus/QuitPrompt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "game/ui/ClickSound.h"
#include "game/ui/PageParts.h"

namespace game {

namespace {
constexpr float kDrawOrder = fl::ScreenImage::kOverLabels + 1;  // over the menu's images and labels
const fl::Vec4 kWoodDark{0.36f, 0.2f, 0.09f, 1}, kCream{1, 0.96f, 0.86f, 1};

fl::ScreenText& addText(fl::Runtime& rt, fl::SceneObject& parent, const char* name, const std::string& text,
                        const fl::Vec4& colour) {
    return addPageText(rt, parent, name, text, fl::TextAnchor::Center, colour);
}
}  // namespace

void QuitPrompt::bind(fl::ClassBinder<QuitPrompt>& c) {
    // Before the menu's own hooks, so that they see no press it answers.
    c.order(-500);
}

bool QuitPrompt::shown(fl::Runtime& rt) { return rt.find(kObjectName) != nullptr; }

void QuitPrompt::toggle(fl::Runtime& rt) {
    if (fl::SceneObject* open = rt.find(kObjectName)) {
        rt.destroy(open);
        return;
    }
    fl::SceneObject& root = rt.createObject(kObjectName);
    auto& prompt = root.addComponent<QuitPrompt>();
    prompt.backdrop_ = &addPageImage(rt, root, "QuitBackdrop", "ui_backdrop");
    prompt.board_ = &addPageImage(rt, root, "QuitBoard", "ui_panel_plain");
    prompt.yes_ = &addPageImage(rt, root, "QuitYes", "ui_pill_red");
    prompt.no_ = &addPageImage(rt, root, "QuitNo", "ui_pill_green");
    prompt.yes_->pressable = prompt.no_->pressable = true;
    prompt.question_ = &addText(rt, root, "QuitQuestion", i18n::tr(rt, "Quit Fletcher?"), kWoodDark);
    prompt.yesWord_ = &addText(rt, root, "QuitYesWord", i18n::tr(rt, "YES"), kCream);
    prompt.noWord_ = &addText(rt, root, "QuitNoWord", i18n::tr(rt, "NO"), kCream);
    // Places the parts at once instead of leaving them unplaced until the first update().
    prompt.layOut();
}

// A board a third of a 16:9 screen wide (at least 320 px), in the middle.
void QuitPrompt::layOut() {
    const fl::Runtime& rt = runtime();
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    // At 1920x1080 the board is 1920 * 0.36 = 691.2 px wide and 432 px high; at 800x600 the 288 px
    // result is raised to 320, giving a height of 200.
    const float width = std::max(320.0f, std::min(W, H * 16 / 9) * 0.36f), height = width * 320 / 512;
    // Positions are fractions of the screen while insets are pixels, so an inset starting at minus
    // half the size centres the image on its position.
    const auto centred = [&](fl::ScreenImage* image, float cx, float cy, float w, float h, float z) {
        if (!image) return;
        image->position = {cx, cy, z};
        image->inset = {-w / 2, -h / 2, w, h};
    };
    const auto word = [&](fl::ScreenText* t, float cx, float cy, float size, float z) {
        if (!t) return;
        t->position = {cx, cy, z};
        t->fontSize = std::max(12, static_cast<int>(std::lround(size)));
    };
    if (backdrop_) {
        backdrop_->position = {0, 0, kDrawOrder};
        backdrop_->inset = {0, 0, W, H};
    }
    centred(board_.get(), 0.5f, 0.5f, width, height, kDrawOrder + 1);
    // Pixel offsets are divided by W or H to become screen fractions. At 1920x1080 pillY is 0.5 -
    // 69.12 / 1080 = 0.436 and apart is about 0.079.
    const float pillW = width * 0.34f, pillH = pillW * 120 / 328, pillY = 0.5f - height * 0.16f / H;
    const float apart = width * 0.22f / W;
    centred(yes_.get(), 0.5f - apart, pillY, pillW, pillH, kDrawOrder + 2);
    centred(no_.get(), 0.5f + apart, pillY, pillW, pillH, kDrawOrder + 2);
    word(question_.get(), 0.5f, 0.5f + height * 0.14f / H, height * 0.13f, kDrawOrder + 3);
    word(yesWord_.get(), 0.5f - apart, pillY + pillH * 0.04f / H, pillH * 0.4f, kDrawOrder + 3);
    word(noWord_.get(), 0.5f + apart, pillY + pillH * 0.04f / H, pillH * 0.4f, kDrawOrder + 3);
}

void QuitPrompt::update() {
    fl::Runtime& rt = runtime();
    layOut();
    fl::Pointer& pointer = rt.pointer();
    // exchange() returns the old flag and clears it, so only the first update ignores a press
    // outright.
    if (std::exchange(opening_, false) || !pointer.wentDown) {
        pointer.wentDown = false;
        return;
    }
    if (yes_ && yes_->pressed()) {
        ClickSound::play(rt);
        rt.quit();
    } else if (!(board_ && board_->pressed()) || (no_ && no_->pressed())) {
        ClickSound::play(rt);
        rt.destroy(&object());
    }
    pointer.wentDown = false;  // the menu under it takes none
}

}  // namespace game

using game::QuitPrompt;
FLETCHER_COMPONENT(QuitPrompt)
