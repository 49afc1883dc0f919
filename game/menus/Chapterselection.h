#pragma once
// The chapter screen of the range: twelve chapter icons on a strip the player
// drags sideways between two curtains, a lock over each locked chapter and a
// back button. A tap on an open chapter (pressed and released without a drag)
// opens its briefing, "upgrade"; the back button opens "menupage".
#include <array>
#include <string>

#include "game/state/MenuState.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"

namespace game {

class Chapterselection : public fl::Component {
public:
    static constexpr int kChapters = MenuState::kChapters;

    fl::Handle<fl::ScreenImage> loadingpage, background, leftcurton, rightcurton, backbtn;
    std::array<fl::Handle<fl::ScreenImage>, kChapters> icons;  // icon1 ... icon12
    std::array<fl::Handle<fl::ScreenImage>, kChapters> lockImages;  // [0] unused; lock2 ... lock12
    fl::Handle<fl::SceneObject> sliderpage;
    bool mousedown = false;
    float inix = 0;
    float diff = 0;
    float outspeed = 0;
    fl::Vec3 sliderpos{0, 0, 0.2f};
    bool directclick = false;
    std::string clickedon;

    // The level each chapter's briefing opens (levels 4, 8 and 12 are reached
    // from the chapter before them).
    static int chapterLevel(int chapter);

    static void bind(fl::ClassBinder<Chapterselection>& c);
    void started() override;
    void update() override;

private:
    void readLocks();
    void layOut();
    void moveStrip();
    void release();
    void press();
    // Icons and locks follow the strip: their laid-out places plus its x.
    void placeOnStrip();

    std::array<fl::Vec3, kChapters> iconHome_{};
};

}  // namespace game
