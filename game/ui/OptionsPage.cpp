/*
 * Shows the options as children of one root object, which the static calls look up by name, so at
 * most one page is open. Opening makes the root and its rows; after that each update takes the
 * pointer first, then rewrites the words and places the images from the current settings. A press
 * or a drag therefore only changes a setting, and the picture follows in the same frame. The label
 * table and the row controls share the order of the Row enum, and whether a row has a track or a
 * button decides how it is placed and pressed.
 */
#include "game/state/Language.h"
#include "game/ui/OptionsPage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/state/Language.h"
#include "game/state/Options.h"
#include "game/state/SavedKeys.h"
#include "game/ui/ClickSound.h"
#include "game/ui/Notice.h"
#include "game/ui/PageParts.h"
#include "game/ui/SceneWords.h"

namespace game {

namespace {
const fl::Vec4 kCream{1, 0.96f, 0.86f, 1};
// Indexed by Row, so a new row needs its label at the same position. The English is kept here and
// translated at each use, which lets a language change reach it.
const char* const kLabels[] = {i18n::N_("Music"),   i18n::N_("Effects"),          i18n::N_("Aim guide"),
                               i18n::N_("Fullscreen (F11)"), i18n::N_("Quality"), i18n::N_("Language"),
                               i18n::N_("Progress")};

const char* qualityName(const std::string& q) {
    if (q == "auto") return i18n::N_("Auto");
    if (q == "0.75") return i18n::N_("3/4");
    if (q == "0.5") return i18n::N_("Half");
    // Any value not named above reads as Full.
    return i18n::N_("Full");
}
}  // namespace

void OptionsPage::bind(fl::ClassBinder<OptionsPage>& c) {
    // Before the screens' own hooks, so that they see no press it takes.
    c.order(-400);
}

void OptionsPage::open(fl::Runtime& rt) {
    if (rt.find(kObjectName)) return;
    fl::SceneObject& root = rt.createObject(kObjectName);
    // build() comes after the component is added because it needs the runtime and the object.
    root.addComponent<OptionsPage>().build();
}

// The focus is compared by address with the two tracks. The step is added to the present level, so
// 50 with a step of -5 hands 45 to the setter; knob and number follow at the page's next update.
bool OptionsPage::nudge(fl::Runtime& rt, const void* focused, int step) {
    fl::SceneObject* holder = rt.find(kObjectName);
    auto* page = holder ? holder->getComponent<OptionsPage>() : nullptr;
    if (!page || !focused) return false;
    for (const Row row : {Music, Effects}) {
        if (page->rows_[row].track.get() != focused) continue;
        fl::KeyValueStore& store = rt.store();
        if (row == Music) options::setMusicVolume(rt, options::musicVolume(store) + step);
        else options::setEffectsVolume(rt, options::effectsVolume(store) + step);
        // Played after the level is set, so that the click is heard at the new one.
        if (row == Effects) ClickSound::play(rt);
        return true;
    }
    return false;
}

bool OptionsPage::shown(fl::Runtime& rt) { return rt.find(kObjectName) != nullptr; }

bool OptionsPage::close(fl::Runtime& rt) {
    fl::SceneObject* page = rt.find(kObjectName);
    if (!page) return false;
    rt.destroy(page);
    return true;
}

// Values start empty and are filled by refreshWords() before the first layout. Slider rows get a
// track and a knob, the others a button; handles left unset test false, and later code tells the
// two kinds apart by that.
void OptionsPage::build() {
    fl::Runtime& rt = runtime();
    const auto image = [&](const char* name, const char* texture) {
        return fl::Handle<fl::ScreenImage>(&addPageImage(rt, object(), name, texture));
    };
    const auto text = [&](const char* name, const std::string& words, fl::TextAnchor anchor, const fl::Vec4& colour) {
        return fl::Handle<fl::ScreenText>(&addPageText(rt, object(), name, words, anchor, colour));
    };
    backdrop_ = image("OptionsBackdrop", "ui_backdrop");
    board_ = image("OptionsBoard", "ui_panel_plain");
    close_ = image("OptionsClose", "ui_close");
    close_->pressable = true;
    title_ = text("OptionsTitle", i18n::tr(rt, "OPTIONS"), fl::TextAnchor::Center, kPageInk);
    for (int r = 0; r < kRows; ++r) {
        Control& c = rows_[r];
        c.label = text("OptionLabel", i18n::tr(rt, kLabels[r]), fl::TextAnchor::Left, kPageInk);
        if (r == Music || r == Effects) {
            c.track = image("OptionTrack", "ui_slider_track");
            c.track->pressable = true;
            c.knob = image("OptionKnob", "ui_slider_knob");
            c.value = text("OptionValue", "", fl::TextAnchor::Right, kPageInk);
        } else {
            c.button = image("OptionButton", r == Reset ? "ui_pill_red" : "ui_pill_green");
            c.button->pressable = true;
            c.value = text("OptionValue", "", fl::TextAnchor::Center, kCream);
        }
    }
    refreshWords();
    layOut();
}

std::string OptionsPage::aimWord() const {
    fl::Runtime& rt = runtime();
    switch (options::aimGuide(rt.store())) {
    case options::AimGuide::On: return i18n::tr(rt, "On");
    case options::AimGuide::Off: return i18n::tr(rt, "Off");
    case options::AimGuide::ByLevel: break;
    }
    // ByLevel leaves the switch and gets its word here.
    return i18n::tr(rt, "Levels 1-3");
}

std::string OptionsPage::qualityWord() const { return i18n::tr(runtime(), qualityName(options::quality(runtime()))); }

// The saved choice by its own name; the system's language as "System".
std::string OptionsPage::languageWord() const {
    fl::Runtime& rt = runtime();
    if (!rt.store().has(saved::kLanguage) || rt.store().getString(saved::kLanguage) == "system")
        return i18n::tr(rt, "System");
    const std::string code = rt.store().getString(saved::kLanguage);
    for (const i18n::Language& l : i18n::languages())
        if (code == l.code) return l.name;
    // A saved code that no listed language has also reads as System.
    return i18n::tr(rt, "System");
}

// System, then each language in turn.
void OptionsPage::nextLanguage() {
    fl::Runtime& rt = runtime();
    const bool system = !rt.store().has(saved::kLanguage) || rt.store().getString(saved::kLanguage) == "system";
    const auto& all = i18n::languages();
    // From System the first language is next, so the list must not be empty.
    std::string next = all.front().code;
    if (!system) {
        const std::string code = rt.store().getString(saved::kLanguage);
        size_t i = 0;
        while (i < all.size() && code != all[i].code) ++i;
        // With languages A, B and C the presses go A, B, C, System, then A again. A saved code not
        // in the list leaves i at the list's size, which also leads to System.
        next = i + 1 < all.size() ? all[i + 1].code : "system";
    }
    // The choice is saved before useLanguage(), which is given no code of its own, and the scene's
    // texts are put in the new language last.
    rt.store().setString(saved::kLanguage, next);
    i18n::useLanguage(rt);
    if (auto* words = rt.subsystem<SceneWords>()) words->retranslate(rt);
}

std::string OptionsPage::resetWord() const {
    return i18n::tr(runtime(), resetAsked_ == 0 ? "Reset" : resetAsked_ == 1 ? "Sure?" : "Really?");
}

// Run every frame, so changes made outside press(), such as a nudge or a fullscreen switch, show
// as well.
void OptionsPage::refreshWords() {
    const fl::KeyValueStore& store = runtime().store();
    if (rows_[Music].value) rows_[Music].value->text = std::to_string(options::musicVolume(store)) + "%";
    if (rows_[Effects].value) rows_[Effects].value->text = std::to_string(options::effectsVolume(store)) + "%";
    if (rows_[Aim].value) rows_[Aim].value->text = aimWord();
    if (rows_[Fullscreen].value) rows_[Fullscreen].value->text = i18n::tr(runtime(), options::fullscreen(runtime()) ? "On" : "Off");
    if (rows_[Quality].value) rows_[Quality].value->text = qualityWord();
    if (rows_[Reset].value) rows_[Reset].value->text = resetWord();
    if (rows_[Language].value) rows_[Language].value->text = languageWord();
    // The page speaks the language picked the moment it is picked.
    for (int r = 0; r < kRows; ++r)
        if (rows_[r].label) rows_[r].label->text = i18n::tr(runtime(), kLabels[r]);
    if (title_) title_->text = i18n::tr(runtime(), "OPTIONS");
}

// A board over most of a 16:9 area; a row each, the label at the left and
// its control at the right.
void OptionsPage::layOut() {
    fl::Runtime& rt = runtime();
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    // On a 1920 x 1080 screen w is the smaller of 1728 and 1344, and h the smaller of 993.6 and
    // 940.8: a board of 1344 x 940.8.
    const float w = std::min(W * 0.9f, H * 16 / 9 * 0.7f), h = std::min(H * 0.92f, w * 0.7f);
    const float x0 = (W - w) / 2, y0 = (H - h) / 2;
    // Takes a centre and a size in pixels; the position is stored as a fraction of the screen, the
    // inset in pixels around it. From back to front z is 0 for the backdrop, 1 the board, 2
    // tracks, buttons and most words, 3 knobs and button words, 4 the close button.
    const auto place = [&](fl::ScreenImage* i, float cx, float cy, float iw, float ih, float z) {
        if (!i) return;
        i->position = {cx / W, cy / H, kDrawOrder + z};
        i->inset = {-iw / 2, -ih / 2, iw, ih};
    };
    const auto word = [&](fl::ScreenText* t, float x, float y, float size, float z) {
        if (!t) return;
        t->position = {x / W, y / H, kDrawOrder + z};
        t->fontSize = std::max(11, static_cast<int>(std::lround(size)));
    };
    if (backdrop_) {
        backdrop_->position = {0, 0, kDrawOrder};
        backdrop_->inset = {0, 0, W, H};
    }
    place(board_.get(), W / 2, H / 2, w, h, 1);
    const float side = std::max(44.0f, h * 0.12f);
    // The centre lies 0.35 of a side in from the board's top right corner, so the button sticks
    // out by 0.15 of a side.
    place(close_.get(), x0 + w - side * 0.35f, y0 + h - side * 0.35f, side, side, 4);
    word(title_.get(), W / 2, y0 + h * 0.83f, h * 0.075f, 2);
    // y grows upwards and the rows step down from 0.71 of the board's height; the seventh is
    // centred at 0.71 - 6 x 0.085 = 0.2.
    const float rowH = h * 0.085f, top = y0 + h * 0.71f, font = rowH * 0.52f;
    // controlX is the middle of the control column, which runs from 0.47 to 0.85 of the board's
    // width.
    const float labelX = x0 + w * 0.1f, controlX = x0 + w * 0.66f, controlW = w * 0.38f;
    for (int r = 0; r < kRows; ++r) {
        Control& c = rows_[r];
        const float y = top - rowH * static_cast<float>(r);
        word(c.label.get(), labelX, y, font, 2);
        if (c.track) {
            // The track takes the left 66% of the column, leaving the rest for the number, which
            // ends at the right edge.
            const float trackW = controlW * 0.66f, left = controlX - controlW / 2;
            place(c.track.get(), left + trackW / 2, y, trackW, rowH * 0.5f, 2);
            // Only the two sliders have a track, so a row other than Music is Effects here.
            const int percent = r == Music ? options::musicVolume(rt.store()) : options::effectsVolume(rt.store());
            place(c.knob.get(), left + trackW * static_cast<float>(percent) / 100, y, rowH * 0.7f, rowH * 0.7f, 3);
            word(c.value.get(), controlX + controlW / 2, y, font * 0.9f, 2);
        } else {
            place(c.button.get(), controlX, y, controlW * 0.62f, rowH * 0.82f, 2);
            word(c.value.get(), controlX, y + rowH * 0.03f, font * 0.85f, 3);
        }
    }
}

void OptionsPage::drag(Row row, float x) {
    const Control& c = rows_[row];
    if (!c.track) return;
    const fl::Rect r = c.track->screenRect();
    // A track starting at 600 and 300 wide gives 25 for x = 675. Past either end the level stays
    // at 0 or 100, and the least width of 1 avoids a division by zero.
    const int percent = static_cast<int>(std::lround(std::clamp((x - r.x) / std::max(1.0f, r.width), 0.0f, 1.0f) * 100));
    fl::Runtime& rt = runtime();
    if (row == Music) options::setMusicVolume(rt, percent);
    else options::setEffectsVolume(rt, percent);
    // The effects are heard as their level moves: a click at each tenth.
    if (row == Effects && percent / 10 != lastClickStep_) {
        // Whole division: going from 39 to 40 changes the step from 3 to 4 and clicks. The
        // starting -1 matches no level, so the first drag clicks too.
        lastClickStep_ = percent / 10;
        ClickSound::play(rt);
    }
}

void OptionsPage::press(Row row) {
    fl::Runtime& rt = runtime();
    ClickSound::play(rt);
    switch (row) {
    // Passes true from Off and from ByLevel, false from On.
    case Aim: options::setAimGuide(rt.store(), options::aimGuide(rt.store()) != options::AimGuide::On); break;
    case Fullscreen: rt.host().call("fullscreen", "switch"); break;
    case Quality: options::setQuality(rt, options::nextQuality(options::quality(rt))); break;
    case Language: nextLanguage(); break;
    case Reset:
        // The first two presses leave the count at 1 and 2, which resetWord() turns into the
        // questions.
        if (++resetAsked_ >= 3) {
            options::resetProgress(rt.store());
            resetAsked_ = 0;
            Notice::show(rt, i18n::tr(rt, "Progress reset"));
        }
        break;
    default: break;
    }
    if (row != Reset) resetAsked_ = 0;  // the question is asked again from the start
}

void OptionsPage::update() {
    fl::Runtime& rt = runtime();
    fl::Pointer& pointer = rt.pointer();
    // The press that opened the page may still be marked on its first update; it must not also
    // press a control or close the page.
    const bool first = std::exchange(opening_, false);
    if (!first && pointer.wentDown) {
        dragging_ = -1;
        bool taken = false;
        for (int r = 0; r < kRows && !taken; ++r) {
            const Control& c = rows_[r];
            if (c.track && (c.track->pressed() || (c.knob && c.knob->pressed()))) {
                // Only the row is noted; the drag below runs in the same frame while the pointer
                // is held, so the level jumps to the place pressed.
                dragging_ = r;
                taken = true;
            } else if (c.button && c.button->pressed()) {
                press(static_cast<Row>(r));
                taken = true;
            }
        }
        // A press on the board between the controls does nothing.
        if (!taken && ((close_ && close_->pressed()) || !(board_ && board_->pressed()))) {
            ClickSound::play(rt);
            rt.destroy(&object());
            // Cleared here as well, because the return skips the line at the end.
            pointer.wentDown = false;
            return;
        }
    }
    // Once begun, a drag goes on while the pointer is held, even off the track.
    if (dragging_ >= 0 && pointer.held) drag(static_cast<Row>(dragging_), pointer.position.x);
    if (!pointer.held) dragging_ = -1;
    pointer.wentDown = false;  // nothing under the page is pressed
    refreshWords();
    layOut();
}

}  // namespace game

using game::OptionsPage;
FLETCHER_COMPONENT(OptionsPage)
