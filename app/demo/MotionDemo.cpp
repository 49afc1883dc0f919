/*
 * Turns plain fields into calls on the tween facility and the clip player. For a tween loop,
 * started() reads the start value and requests the first leg; its completion then calls forth or
 * back by name, which requests the next. Those names must match the ones bound with c.op(). Clip
 * cycling runs on a repeating timer instead.
 */
#include "app/demo/MotionDemo.h"

#include <charconv>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScreenImage.h"

namespace fl::demo {

namespace {
const OpName kNext{"next"};
}  // namespace

void TweenLoop::bind(ClassBinder<TweenLoop>& c) {
    c.field("kind", &TweenLoop::kind);
    c.field("to", &TweenLoop::to);
    c.field("time", &TweenLoop::time);
    c.field("delay", &TweenLoop::delay);
    c.field("pause", &TweenLoop::pause);
    c.field("easetype", &TweenLoop::easetype);
    c.op("forth", &TweenLoop::forth);
    c.op("back", &TweenLoop::back);
}
FLETCHER_COMPONENT(TweenLoop)

void TweenLoop::started() {
    const ScreenImage* image = object().getComponent<ScreenImage>();
    // A fade keeps its alpha in x, where leg() reads it; without an image it starts from 1.
    if (kind == "fade") from_ = {image ? image->color.w : 1, 0, 0};
    else if (kind == "scale") from_ = image ? Vec3(image->scale, 0) : object().localScale();
    else if (kind == "rotate") from_ = object().eulerAngles();
    else from_ = image ? image->position : object().position();
    // from_ must be set by now, as back() returns to it.
    leg(to, delay, "back");
}

void TweenLoop::forth() { leg(to, pause, "back"); }
void TweenLoop::back() { leg(from_, pause, "forth"); }

void TweenLoop::leg(const Vec3& target, float wait, const char* then) {
    tween::Args args{{"time", time}, {"delay", wait}, {"onComplete", then}};
    if (!easetype.empty()) {
        int number = 0;
        // Text goes out as a number if it is one to its last character: "12" becomes 12, while
        // "12a" stays a string.
        const auto [end, err] = std::from_chars(easetype.data(), easetype.data() + easetype.size(), number);
        if (err == std::errc() && end == easetype.data() + easetype.size()) args.add("easetype", number);
        else args.add("easetype", easetype);
    }
    if (kind == "fade") {
        tween::fade(object(), args.add("alpha", target.x));
        return;
    }
    args.add("x", target.x).add("y", target.y);
    const bool image = object().getComponent<ScreenImage>() != nullptr;
    if (!image) args.add("z", target.z);
    if (kind == "scale") tween::scale(object(), args);
    else if (kind == "rotate") tween::rotate(object(), args);
    else tween::move(object(), args);
}

void ClipCycler::bind(ClassBinder<ClipCycler>& c) {
    c.field("clips", &ClipCycler::clips);
    c.field("hold", &ClipCycler::hold);
    c.field("fade", &ClipCycler::fade);
    c.op("next", &ClipCycler::next);
}
FLETCHER_COMPONENT(ClipCycler)

void ClipCycler::started() {
    if (clips.size() > 1 && hold > 0) invokeRepeating(kNext, hold, hold);
}

void ClipCycler::next() {
    auto* player = object().getComponent<anim::ClipPlayer>();
    if (!player || clips.empty()) return;
    // index_ starts at 0, so three clips are faded to in the order 1, 2, 0; the empty check above
    // keeps the modulo from dividing by zero.
    index_ = (index_ + 1) % clips.size();
    player->crossFade(clips[index_], fade);
}

}  // namespace fl::demo
