/*
 * Runs the chapter page: a strip of icons dragged sideways between two curtains, with locks over
 * the chapters not yet open. started finds the images, reads the saved locks and lays out the
 * page; after that each frame moves the strip, then handles a release, then a press. mousedown,
 * directclick and clickedon carry a touch from its press to its release, which either opens the
 * tapped chapter or lets the strip glide on.
 */
#include "game/menus/Chapterselection.h"

#include <algorithm>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/shooting/GameController.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/LevelState.h"
#include "game/state/Chapters.h"
#include "game/state/MenuState.h"

namespace game {

namespace {
// Left edges in screen widths with the strip at 0. Icons are 0.2 wide and about 0.2 apart, so they
// stand nearly edge to edge.
constexpr std::array<float, Chapterselection::kChapters> kIconX = {0.1f,  0.3f,  0.49f, 0.69f, 0.89f, 1.09f,
                                                                   1.29f, 1.49f, 1.69f, 1.89f, 2.09f, 2.29f};
constexpr float kIconY = 0.29f, kIconZ = 0.1f;
// Between the icons' 0.1 and the curtains' 0.3, so a lock covers its icon but still passes under a
// curtain.
constexpr float kLockZ = 0.2f;
// The strip's reach: at its right end the first chapter stands wholly clear
// of the left curtain (which covers the screen's left fifth); the page
// opens there.
constexpr float kStripMin = -1.591f, kStripMax = 0.11f;
// Screen widths moved per pixel dragged: 100 pixels shift the strip by 0.1 on a screen of any
// size.
constexpr float kDragToViewport = 0.001f;
// Share of the speed kept each frame after letting go: 0.05 becomes 0.045, then 0.0405.
constexpr float kGlide = 0.9f;
constexpr float kClickSlack = 5;  // pixels a frame that still count as a tap
constexpr float kBandLow = 0.2f, kBandHigh = 0.75f;

std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }

// The size is in pixels, the position in fractions of the screen. A missing image is skipped, so
// callers need not check.
void lay(fl::ScreenImage* img, float w, float h, const fl::Vec3& at) {
    if (!img) return;
    img->inset = {0, 0, w, h};
    img->position = at;
}
}  // namespace

int Chapterselection::chapterLevel(int chapter) { return chapters::firstLevel(chapter); }

void Chapterselection::bind(fl::ClassBinder<Chapterselection>& c) {
    c.state("locks", &MenuState::locks);
}

void Chapterselection::started() {
    fl::Runtime& rt = runtime();
    auto image = [&](const std::string& name) { return rt.findComponent<fl::ScreenImage>(name); };
    loadingpage = image("loading..");
    background = image("background");
    leftcurton = image("leftcurton");
    rightcurton = image("rightcurton");
    backbtn = image("backbtn");
    for (int i = 1; i <= kChapters; ++i) {
        icons[i - 1] = image(numbered("icon", i));
        if (i >= 2) lockImages[i - 1] = image(numbered("lock", i));
    }
    readLocks();
    // The drag remembers a single last x, so only one touch may be followed.
    rt.pointer().multiTouch = false;
    layOut();
}

void Chapterselection::readLocks() {
    const int64_t n = runtime().store().getInt(saved::kArcheryLocks);
    if (n < 1 || n > kChapters) return;  // 0 when missing: the menuState(runtime()).locks stay as they are
    // The saved number counts the open chapters: 3 opens indexes 0 to 2 and locks chapter 4 (index
    // 3) and those after it.
    for (int i = 0; i < kChapters; ++i) menuState(runtime()).locks[i] = i >= n;
}

void Chapterselection::layOut() {
    fl::Runtime& rt = runtime();
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    lay(loadingpage.get(), W, H, {0, 0, 10});
    if (loadingpage) loadingpage->object().setActive(false);
    lay(background.get(), W, H, {0, 0, -1});
    lay(leftcurton.get(), 0.2f * W, H, {0, 0, 0.3f});
    lay(rightcurton.get(), 0.2f * W, H, {0.8f, 0, 0.3f});
    // Starts beyond the right edge; the tween below slides it in to 0.467.
    lay(backbtn.get(), 0.09f * W, 0.07f * W, {1.467f, 0, 0.1f});
    if (backbtn)
        fl::tween::move(backbtn.get(), {.x = 0.467f, .time = 0.8f, .delay = 0.6f, .ease = fl::tween::Ease::easeOutBack});

    fl::SceneObject& strip = rt.createObject("slider");
    sliderpage = &strip;
    strip.setPosition({kStripMax, 0, 0.2f});
    sliderpos = strip.position();
    for (int i = 0; i < kChapters; ++i) {
        iconHome_[i] = {kIconX[i], kIconY, kIconZ};
        if (fl::ScreenImage* icon = icons[i].get()) {
            lay(icon, 0.2f * W, 0.2f * W, iconHome_[i]);
            icon->object().setParent(&strip, true);
        }
        fl::ScreenImage* lock = lockImages[i].get();
        // No lock was looked up for chapter 1, so its slot is empty.
        if (!lock) continue;
        // Centred on its icon: both are sized by the screen width alone.
        lock->inset = {0.06f * W, 0.04f * W, 0.08f * W, 0.12f * W};
        if (icons[i]) lock->object().setParent(&icons[i]->object(), true);
        // Hidden by the object's active state, while placeOnStrip switches only the image, so
        // scrolling does not bring back an open chapter's lock.
        lock->object().setActive(menuState(runtime()).locks[i]);
    }
    placeOnStrip();
}

void Chapterselection::placeOnStrip() {
    const float W = static_cast<float>(std::max(1, runtime().screenWidth()));
    for (int i = 0; i < kChapters; ++i) {
        // Worked out afresh from the fixed home spot, so no error builds up as the strip moves. At
        // the opening position chapter 1 stands at 0.1 + 0.11 = 0.21, just clear of the left
        // curtain's 0.2.
        const fl::Vec3 at = iconHome_[i] + fl::Vec3(sliderpos.x, 0, 0);
        // An icon across a screen edge lies wholly under its curtain: it is
        // not drawn (and still answers a press, as every icon does).
        const float left = at.x * W, right = left + (icons[i] ? icons[i]->inset.width : 0);
        // With the strip at 0, chapter 1 spans 0.1 to 0.3 and is drawn; chapter 5 spans 0.89 to
        // 1.09 and is not.
        const bool whole = left >= 0 && right <= W;
        if (icons[i]) {
            icons[i]->position = at;
            icons[i]->setEnabled(whole);
        }
        if (lockImages[i]) {
            lockImages[i]->position = {at.x, at.y, kLockZ};
            lockImages[i]->setEnabled(whole);
        }
    }
}

void Chapterselection::update() {
    // The order matters: a last quick movement can still rule out a tap before release judges it,
    // and release clears the old touch before press records a new one.
    moveStrip();
    release();
    press();
}

void Chapterselection::moveStrip() {
    const fl::Pointer& p = runtime().pointer();
    if (mousedown) {
        const float x = p.position.x;
        diff = x - inix;
        inix = x;
        outspeed = diff * kDragToViewport;
        // One frame of more than 5 pixels rules out the tap for the rest of this touch.
        if (diff > kClickSlack || diff < -kClickSlack) directclick = false;
    } else {
        outspeed *= kGlide;
    }
    // Only the position is clamped, so a glide that reaches an end rests there while its speed
    // fades.
    sliderpos.x = std::clamp(sliderpos.x + outspeed, kStripMin, kStripMax);
    if (sliderpage) sliderpage->setPosition(sliderpos);
    placeOnStrip();
}

void Chapterselection::release() {
    fl::Runtime& rt = runtime();
    if (!rt.pointer().wentUp) return;
    mousedown = false;
    if (directclick) {
        for (int chapter = 1; chapter <= kChapters; ++chapter) {
            if (clickedon != numbered("icon", chapter)) continue;
            // Chapter 1 opens whatever its lock flag says; chapter 4 checks index 3.
            if (chapter > 1 && menuState(runtime()).locks[chapter - 1]) continue;
            // Recorded before the load is requested, so it is in place when the next scene starts.
            levelState(runtime()).leveltoload = chapterLevel(chapter);
            rt.loadScene(scenes::kUpgrade);
        }
    }
    // Cleared even if nothing opened, so the next tap needs a new press on an icon.
    directclick = false;
    clickedon = "none";
}

void Chapterselection::press() {
    fl::Runtime& rt = runtime();
    const fl::Pointer& p = rt.pointer();
    if (!p.wentDown) return;
    if (backbtn && fl::rectContains(backbtn->screenRect(), p.position)) rt.loadScene(scenes::kMenuPage);
    const float band = p.position.y / static_cast<float>(std::max(1, rt.screenHeight()));
    if (band > kBandLow && band < kBandHigh) {
        mousedown = true;
        // Dragging starts from the press point, so the strip does not jump on the first held
        // frame.
        inix = p.position.x;
    }
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        const fl::ScreenImage* icon = icons[chapter - 1].get();
        if (icon && fl::rectContains(icon->screenRect(), p.position)) {
            // Locked icons are noted too; release turns them away.
            directclick = true;
            clickedon = numbered("icon", chapter);
        }
    }
}

}  // namespace game

using game::Chapterselection;
FLETCHER_COMPONENT(Chapterselection)
