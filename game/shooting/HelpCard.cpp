#include "game/state/Language.h"
#include "game/shooting/HelpCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/ui/DeviceHints.h"
#include "game/ui/PageParts.h"

namespace game {

namespace {
// Where the words sit on the card's artwork (help_level1: 1024 x 576, the
// card scaled by 0.94 about its place), in its pixels from the top-left.
constexpr float kArtWidth = 1024, kArtHeight = 576, kScale = 0.94f;
constexpr float kOriginX = 432 - 384 * kScale, kOriginY = 313 - 256 * kScale;
float artX(float x) { return kOriginX + x * kScale; }
float artY(float y) { return kOriginY + y * kScale; }

const fl::Vec4 kWoodDark{0.36f, 0.2f, 0.09f, 1}, kRed{0.78f, 0.2f, 0.16f, 1}, kCream{1, 0.96f, 0.86f, 1};

struct Words {
    const char* name;
    float x, y, size, width;  // on the artwork; width: the room the words have
    const fl::Vec4* colour;
};
const Words kWords[] = {
    {"HelpTitle", 384, 74, 52, 680, &kWoodDark},  {"HelpStep1", 140, 312, 27, 228, &kWoodDark},
    {"HelpStep2", 384, 312, 27, 228, &kWoodDark}, {"HelpStep3", 628, 312, 27, 228, &kWoodDark},
    {"HelpWarning", 384, 380, 30, 680, &kRed},    {"HelpPlay", 384, 438, 30, 260, &kCream},
};

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace

void HelpCard::bind(fl::ClassBinder<HelpCard>&) {}

void HelpCard::started() {
    fl::Runtime& rt = runtime();
    card_ = rt.findComponent<fl::ScreenImage>("helppopup");
    for (const Words& w : kWords) {
        fl::ScreenText& words = addPageText(rt, object(), w.name, "", fl::TextAnchor::Center, *w.colour);
        words.fontSize = static_cast<int>(w.size);
        words_.emplace_back(&words);
    }
    for (auto* image : {&halo_, &hand_})
        *image = &addPageImage(rt, object(), image == &hand_ ? "HelpHand" : "HelpHalo", "aim_dot");
    hide();
}

void HelpCard::hide() {
    for (auto& w : words_)
        if (w) w->color.w = 0;
    if (hand_) hand_->color.w = 0;
    if (halo_) halo_->color.w = 0;
}

void HelpCard::update() {
    fl::Runtime& rt = runtime();
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    if (!card_ || !card_->visible()) return hide();
    const fl::Rect r = card_->screenRect();
    if (r.x + r.width <= 0 || r.x >= W || r.width <= 0) return hide();
    const float z = card_->position.z + 0.5f;
    const auto onCard = [&](float x, float y) {
        return fl::Vec2{r.x + x / kArtWidth * r.width, r.y + (1 - y / kArtHeight) * r.height};
    };
    // On a narrow screen the card is squeezed across more than down: the
    // words follow the tighter of the two, so the steps keep their columns.
    const float artToScreen = std::min(r.width / kArtWidth, r.height / kArtHeight);
    // The steps name the buttons of the device last used.
    const std::string texts[] = {i18n::tr(rt, "HOW TO SHOOT"),
                                 hintFor(rt, "Click and hold"),
                                 hintFor(rt, "Drag up to aim"),
                                 i18n::tr(rt, "Let go to shoot"),
                                 i18n::tr(rt, "Burst the apples. Do not hit the man!"),
                                 hintFor(rt, "CLICK TO PLAY")};
    for (size_t i = 0; i < words_.size(); ++i) {
        if (!words_[i]) continue;
        const Words& w = kWords[i];
        const fl::Vec2 at = onCard(artX(w.x), artY(w.y));
        words_[i]->text = texts[i];
        words_[i]->position = {at.x / W, at.y / H, z};
        words_[i]->fontSize = std::max(10, static_cast<int>(std::lround(w.size * kScale * artToScreen)));
        words_[i]->maxWidth = w.width * kScale * r.width / kArtWidth;
        words_[i]->color = *w.colour;
    }
    // The gesture: press on the first mark, drag up and across to the
    // last, let go; then a pause and again.
    clock_ = std::fmod(clock_ + rt.time().unscaledDeltaTime, kGestureSeconds);
    const float press01 = smooth(clock_ / 0.4f), drag01 = smooth((clock_ - 0.5f) / 1.0f);
    const float lift01 = smooth((clock_ - 1.6f) / 0.3f);
    const fl::Vec2 start = onCard(artX(140), artY(210)), end = onCard(artX(628), artY(170));
    const fl::Vec2 at = start + (end - start) * drag01 + fl::Vec2{0, std::sin(drag01 * 3.1415927f) * 0.08f * r.height};
    const float side = 0.05f * r.height, visible = 1 - lift01;
    if (hand_) {
        hand_->position = {at.x / W, at.y / H, z + 0.2f};
        hand_->inset = {-side / 2, -side / 2, side, side};
        hand_->color = {0.45f, 0.12f, 0.09f, 0.5f * visible};
    }
    if (halo_) {
        const float grow = side * (1.2f + 1.3f * press01);
        halo_->position = {at.x / W, at.y / H, z + 0.1f};
        halo_->inset = {-grow / 2, -grow / 2, grow, grow};
        halo_->color = {0.5f, 0.4f, 0.2f, 0.25f * press01 * visible};
    }
}

}  // namespace game

using game::HelpCard;
FLETCHER_COMPONENT(HelpCard)
