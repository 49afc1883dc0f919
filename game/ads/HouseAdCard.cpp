/*
 * Builds the full-screen card with its banner words and close button, then runs it from update
 * until a press closes it. Closing runs the stored continuation; a press elsewhere loads the
 * chapters scene and drops it. The early hook order matters, because update clears the pointer's
 * press before later hooks can read it.
 */
#include "game/ads/HouseAdCard.h"

#include <algorithm>
#include <utility>

#include "engine/core/ClassBinder.h"
#include "engine/core/Pointer.h"
#include "engine/core/Runtime.h"
#include "game/state/Language.h"
#include "game/state/SceneNames.h"
#include "game/ui/ImageWords.h"

namespace game::ads {

void HouseAdCard::bind(fl::ClassBinder<HouseAdCard>& c) {
    // Before every other every-frame hook, so that none of them sees a touch on the card.
    c.order(-1000);
    c.field("card", &HouseAdCard::card);
    c.field("close", &HouseAdCard::close);
}

void HouseAdCard::open(fl::Runtime& rt, std::function<void()> then) {
    fl::SceneObject& root = rt.createObject(kObjectName);
    rt.dontDestroyOnLoad(root);
    auto& image = root.addComponent<fl::ScreenImage>();
    image.texture = "house_ad";
    image.position = {0, 0, kDrawOrder};
    image.inset = {0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    fl::SceneObject& button = rt.createObject(kCloseName, &root);
    auto& x = button.addComponent<fl::ScreenImage>();
    x.texture = "house_ad_close";
    x.pressable = true;
    // Seven hundredths of the shorter screen side, but at least 48 pixels: 1280 x 720 gives 50.4,
    // while 800 x 480 would give 33.6 and so gets 48.
    const float side = std::max(48.0f, 0.07f * static_cast<float>(std::min(rt.screenWidth(), rt.screenHeight())));
    x.position = {1, 1, kDrawOrder + 1};
    // Measured from the top-right corner; starting 1.25 sides in leaves a margin of a quarter
    // side.
    x.inset = {-side * 1.25f, -side * 1.25f, side, side};
    button.setActive(false);
    // What it advertises, in the player's language, on its banner.
    auto& title = root.addComponent<ImageWords>();
    title.text = "THE ARCHERY RANGE";
    title.at = {0.5f, 0.819f};
    title.size = 0.117f;
    title.width = 0.75f;
    auto& line = root.addComponent<ImageWords>();
    line.text = i18n::N_("Targets, jars and a cannon: a new way to shoot in Fletcher");
    line.at = {0.5f, 0.708f};
    line.size = 0.05f;
    line.width = 0.78f;
    line.bold = false;
    line.color = {0.95f, 0.87f, 0.72f, 1};
    auto& card = root.addComponent<HouseAdCard>();
    card.card = &image;
    card.close = &x;
    card.then_ = std::move(then);
}

void HouseAdCard::update() {
    // Unscaled time, so the close button still appears when the game's time scale is 0.
    shownFor += runtime().time().unscaledDeltaTime;
    if (!close) return;
    fl::SceneObject& button = close->object();
    if (!button.activeSelf() && shownFor >= kCloseAfter) button.setActive(true);
    fl::Runtime& rt = runtime();
    // pressed() doesn't look at whether the button is active, so that is tested here. Until it
    // appears, a press on its place does nothing, as the branch below leaves that rectangle out.
    if (button.activeSelf() && close->pressed()) {
        rt.destroy(&object());
        // Moved out of the member first, so it runs at most once and doesn't depend on the card
        // while it runs.
        if (auto then = std::exchange(then_, {})) then();
    } else if (card && card->pressed() && !fl::rectContains(close->screenRect(), rt.pointer().position)) {
        rt.destroy(&object());
        rt.loadScene(scenes::kChapters);
    }
    // Reached on the closing frame too, so the press that closes the card doesn't also press
    // something under it.
    rt.pointer().wentDown = false;
}

}  // namespace game::ads

using game::ads::HouseAdCard;
FLETCHER_COMPONENT(HouseAdCard)
