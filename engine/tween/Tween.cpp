/*
 * Turns move, fade, scale and rotate calls into requests and runs them frame by frame. The free
 * functions go through request(), which parses the arguments and queues the result on the
 * runtime's TweenSystem. Its afterScheduler() pass advances each queued tween, lets begin() claim
 * channels and read start values once the delay is over, and has apply() write the eased values.
 * Tweens are marked dead first and erased from the list later. Completions are collected during
 * the pass and sent after it, when the list may change again.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl::tween {

namespace {

// Channels share one byte: bits 0 to 2 are position x, y, z, bits 3 to 5 scale x, y, z, then alpha
// and rotation. The byte is full, so another channel needs a wider type.
constexpr uint8_t kAlphaBit = 0x40;
constexpr uint8_t kRotationBit = 0x80;

// Degrees in (-180, 180].
float wrap180(float a) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 270 becomes -90, and -180 becomes 180.
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// The same rotation has two Euler triples, (x, y, z) and (180 - x, y + 180,
// z + 180). Tweens mostly turn objects about one axis, so take the triple
// whose other angles are nearest zero: a jar swung to -80 about x reads back
// as -80, not as 260 with y and z half turned.
Vec3 readableEuler(const Vec3& e) {
    const Vec3 a{wrap180(e.x), wrap180(e.y), wrap180(e.z)};
    // For (260, 180, 180), a is (-100, 180, 180) and b is (-80, 0, 0), so b is taken. On a tie a
    // is kept.
    const Vec3 b{wrap180(180 - e.x), wrap180(e.y + 180), wrap180(e.z + 180)};
    return std::abs(b.y) + std::abs(b.z) < std::abs(a.y) + std::abs(a.z) ? b : a;
}

TweenSystem* systemOf(SceneObject& obj) {
    auto* s = obj.runtime().subsystem<TweenSystem>();
    if (!s) log::warn("tween on ", obj.name(), " ignored: no tween system installed");
    return s;
}

// Common end of the move, fade, scale and rotate overloads; the argument type selects which
// parse() runs. A null object is dropped silently, a missing tween system with a warning.
template <class Arguments>
void request(SceneObject* obj, Kind kind, const Arguments& args) {
    if (!obj) return;
    if (auto* s = systemOf(*obj)) s->add(*obj, parse(kind, args));
}

}  // namespace

// Arguments that are missing or of the wrong type leave a default in place, so a request always
// comes out. A fade without "alpha" goes to 0.
Request parse(Kind kind, const Args& args) {
    Request r;
    r.kind = kind;
    if (kind == Kind::Fade) {
        r.has[0] = true;
        r.target[0] = args.number("alpha").value_or(0.0f);
    } else {
        static const char* const axes[3] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i)
            if (auto v = args.number(axes[i])) {
                r.has[i] = true;
                r.target[i] = *v;
            }
    }
    // Negative times count as 0. A tween with time 0 lands in the first pass after its delay.
    r.time = std::max(0.0f, args.number("time").value_or(1.0f));
    r.delay = std::max(0.0f, args.number("delay").value_or(0.0f));
    if (const Value* e = args.find("easetype")) {
        std::optional<Ease> curve;
        // Rounded, not cut off, so 20.9999 still selects curve 21. A number out of range leaves
        // curve empty and the default applies below.
        if (auto n = e->number()) curve = easeFromNumber(static_cast<int>(std::lround(*n)));
        else if (auto* t = e->text()) curve = easeFromName(*t);
        r.ease = curve.value_or(kDefaultEase);
    }
    if (const Value* l = args.find("islocal")) r.local = l->number().value_or(0.0f) != 0;
    if (const Value* c = args.find("oncomplete"))
        if (auto* t = c->text()) r.onComplete = *t;
    if (const Value* c = args.find("oncompletetarget")) {
        if (auto o = c->object()) {
            // Set even when the handle refers to no live object. The completion is then dropped
            // instead of going to the tweened object.
            r.completeTargetGiven = true;
            r.completeTarget = *o;
        } else if (auto* t = c->text()) {
            r.completeTargetGiven = true;
            r.completeTargetName = *t;
        }
    }
    return r;
}

// Gives the same Request as the named form, with the curve taken as it stands. Here a handle that
// tests false counts as not given, so the completion goes to the tweened object.
Request parse(Kind kind, const Def& def) {
    Request r;
    r.kind = kind;
    if (kind == Kind::Fade) {
        r.has[0] = true;
        r.target[0] = def.alpha;
    } else {
        // Pointers to the optionals, not to their values, so that a target of 0 is told apart from
        // an axis that was not given.
        const std::optional<float>* axes[3] = {&def.x, &def.y, &def.z};
        for (int i = 0; i < 3; ++i)
            if (*axes[i]) {
                r.has[i] = true;
                r.target[i] = **axes[i];
            }
    }
    r.time = std::max(0.0f, def.time);
    r.delay = std::max(0.0f, def.delay);
    r.ease = def.ease;
    r.local = def.local;
    r.onComplete = def.onComplete;
    if (def.onCompleteTarget) {
        r.completeTargetGiven = true;
        r.completeTarget = def.onCompleteTarget;
    }
    return r;
}

void move(SceneObject* obj, const Def& def) { request(obj, Kind::Move, def); }
void fade(SceneObject* obj, const Def& def) { request(obj, Kind::Fade, def); }
void scale(SceneObject* obj, const Def& def) { request(obj, Kind::Scale, def); }
void rotate(SceneObject* obj, const Def& def) { request(obj, Kind::Rotate, def); }
// The component is tested before its object is asked for; a null one becomes a null object, which
// request() ignores.
void move(Component* c, const Def& def) { request(c ? &c->object() : nullptr, Kind::Move, def); }
void fade(Component* c, const Def& def) { request(c ? &c->object() : nullptr, Kind::Fade, def); }
void scale(Component* c, const Def& def) { request(c ? &c->object() : nullptr, Kind::Scale, def); }
void rotate(Component* c, const Def& def) { request(c ? &c->object() : nullptr, Kind::Rotate, def); }

void move(SceneObject& obj, const Args& args) { request(&obj, Kind::Move, args); }
void fade(SceneObject& obj, const Args& args) { request(&obj, Kind::Fade, args); }
void scale(SceneObject& obj, const Args& args) { request(&obj, Kind::Scale, args); }
void rotate(SceneObject& obj, const Args& args) { request(&obj, Kind::Rotate, args); }
void move(SceneObject* obj, const Args& args) { request(obj, Kind::Move, args); }
void fade(SceneObject* obj, const Args& args) { request(obj, Kind::Fade, args); }
void scale(SceneObject* obj, const Args& args) { request(obj, Kind::Scale, args); }
void rotate(SceneObject* obj, const Args& args) { request(obj, Kind::Rotate, args); }
void move(Component* c, const Args& args) { request(c ? &c->object() : nullptr, Kind::Move, args); }
void fade(Component* c, const Args& args) { request(c ? &c->object() : nullptr, Kind::Fade, args); }
void scale(Component* c, const Args& args) { request(c ? &c->object() : nullptr, Kind::Scale, args); }
void rotate(Component* c, const Args& args) { request(c ? &c->object() : nullptr, Kind::Rotate, args); }

// Without a tween system nothing can be running, so there is no warning here, unlike in request().
void stop(SceneObject& obj) {
    if (auto* s = obj.runtime().subsystem<TweenSystem>()) s->stop(obj);
}

int count(const SceneObject& obj) {
    auto* s = obj.runtime().subsystem<TweenSystem>();
    return s ? s->count(obj) : 0;
}

// Decides at request time which component and which channels the tween drives; start values wait
// for begin(). An image is preferred over a text. A request that ends up with no channels changes
// no value but still runs its time and sends its completion. The push may reallocate tweens_, so
// no reference into it may be held across this call.
void TweenSystem::add(SceneObject& obj, const Request& request) {
    Running t;
    t.object = &obj;
    t.request = request;
    t.sequence = nextSequence_++;
    auto* image = obj.getComponent<ScreenImage>();
    auto* text = obj.getComponent<ScreenText>();
    switch (request.kind) {
        case Kind::Move:
            if (image) t.target = Target::Image, t.part = image;
            else if (text) t.target = Target::Text, t.part = text;
            for (int i = 0; i < 3; ++i)
                if (request.has[i]) t.channels |= static_cast<uint8_t>(1u << i);
            break;
        case Kind::Scale:
            if (image) t.target = Target::Image, t.part = image;
            // A screen image's scale has only x and y, so z claims nothing there. A request for
            // all three axes gives 8 + 16 = 24 on an image and 56 on an object.
            for (int i = 0; i < 3; ++i)
                if (request.has[i] && !(image && i == 2)) t.channels |= static_cast<uint8_t>(8u << i);
            break;
        case Kind::Fade:
            if (image) t.target = Target::Image, t.part = image;
            else if (text) t.target = Target::Text, t.part = text;
            else if (auto* w = obj.getComponent<WorldText>()) t.target = Target::WorldText, t.part = w;
            // An object with none of these components has no alpha to drive, so no channel is
            // claimed.
            if (t.target != Target::Object) t.channels = kAlphaBit;
            break;
        case Kind::Rotate:
            // The three angles are written together, so turning about a single axis claims the
            // whole rotation.
            if (request.has[0] || request.has[1] || request.has[2]) t.channels = kRotationBit;
            break;
    }
    tweens_.push_back(std::move(t));
}

// Only marks the tweens; the next pass or scene unload erases them. Until then count() skips them
// while size() still includes them.
void TweenSystem::stop(const SceneObject& obj) {
    for (auto& t : tweens_)
        if (t.object == &obj) t.dead = true;
}

int TweenSystem::count(const SceneObject& obj) const {
    int n = 0;
    for (auto& t : tweens_)
        if (!t.dead && t.object == &obj) ++n;
    return n;
}

// Runs once per tween, in the pass where its delay ends. The caller has already checked that the
// object and any driven component are alive, which the casts below rely on.
void TweenSystem::begin(Running& t, SceneObject& obj) {
    t.begun = true;
    // Take this tween's channels from every earlier request on the object.
    if (t.channels) {
        for (auto& other : tweens_) {
            // Request order decides, not the order in which tweens begin. If an older tween moves
            // x and y (3) and this one moves x (1), the older keeps y (2). A tween requested later
            // is left untouched even if it is already running.
            if (&other == &t || other.dead || other.sequence > t.sequence || !(other.channels & t.channels)) continue;
            if (!(other.object == &obj)) continue;
            other.channels &= static_cast<uint8_t>(~t.channels);
            if (!other.channels) other.dead = true;
        }
    }
    const Request& r = t.request;
    Vec3 start{0, 0, 0};
    switch (r.kind) {
        case Kind::Move:
            if (t.target == Target::Image) start = static_cast<ScreenImage*>(t.part.get())->position;
            else if (t.target == Target::Text) start = static_cast<ScreenText*>(t.part.get())->position;
            else start = r.local ? obj.localPosition() : obj.position();
            break;
        case Kind::Scale:
            if (t.target == Target::Image) {
                const Vec2 s = static_cast<ScreenImage*>(t.part.get())->scale;
                start = {s.x, s.y, 0};
            } else {
                start = obj.localScale();
            }
            break;
        case Kind::Fade:
            if (t.target == Target::Image) start.x = static_cast<ScreenImage*>(t.part.get())->color.w;
            else if (t.target == Target::Text) start.x = static_cast<ScreenText*>(t.part.get())->color.w;
            else if (t.target == Target::WorldText) start.x = static_cast<WorldText*>(t.part.get())->color.w;
            break;
        case Kind::Rotate:
            start = readableEuler(r.local ? obj.localEulerAngles() : obj.eulerAngles());
            break;
    }
    for (int i = 0; i < 3; ++i) {
        t.from[i] = start[i];
        // An axis not given ends where it starts. Rotation depends on this because apply() writes
        // all three angles.
        t.to[i] = r.has[i] ? r.target[i] : start[i];
        // Adds the shortest signed turn to the start, so the target may lie outside the wrapped
        // range: from 170 to -170 the difference -340 wraps to 20 and the tween runs to 190, the
        // same direction.
        if (r.kind == Kind::Rotate && r.has[i]) t.to[i] = start[i] + wrap180(r.target[i] - start[i]);
    }
}

void TweenSystem::apply(Running& t, SceneObject& obj, float f, bool landed) {
    // The landing value is taken directly, since from + (to - from) can miss the target by a float
    // rounding error.
    auto value = [&](int i) { return landed ? t.to[i] : t.from[i] + (t.to[i] - t.from[i]) * f; };
    // Starts from the current value and replaces only the channels still owned. This lets one
    // tween drive x while another drives y, and an axis taken over later is no longer written.
    // firstBit is 1 for position and 8 for scale.
    auto blend = [&](Vec3 v, uint8_t firstBit) {
        for (int i = 0; i < 3; ++i)
            if (t.channels & (firstBit << i)) v[i] = value(i);
        return v;
    };
    switch (t.request.kind) {
        case Kind::Move:
            if (t.target == Target::Image) {
                auto* img = static_cast<ScreenImage*>(t.part.get());
                img->position = blend(img->position, 1);
            } else if (t.target == Target::Text) {
                auto* txt = static_cast<ScreenText*>(t.part.get());
                txt->position = blend(txt->position, 1);
            } else if (t.request.local) {
                obj.setLocalPosition(blend(obj.localPosition(), 1));
            } else {
                obj.setPosition(blend(obj.position(), 1));
            }
            break;
        case Kind::Scale:
            if (t.target == Target::Image) {
                auto* img = static_cast<ScreenImage*>(t.part.get());
                const Vec3 s = blend({img->scale.x, img->scale.y, 0}, 8);
                img->scale = {s.x, s.y};
            } else {
                obj.setLocalScale(blend(obj.localScale(), 8));
            }
            break;
        case Kind::Fade:
            // Skips a fade that found nothing with an alpha to drive.
            if (!(t.channels & kAlphaBit)) break;
            if (t.target == Target::Image) static_cast<ScreenImage*>(t.part.get())->color.w = value(0);
            else if (t.target == Target::Text) static_cast<ScreenText*>(t.part.get())->color.w = value(0);
            else if (t.target == Target::WorldText) static_cast<WorldText*>(t.part.get())->color.w = value(0);
            break;
        case Kind::Rotate:
            // Skips a rotation request that named no axis.
            if (!(t.channels & kRotationBit)) break;
            {
                const Vec3 e{value(0), value(1), value(2)};
                if (t.request.local) obj.setLocalEulerAngles(e);
                else obj.setEulerAngles(e);
            }
            break;
    }
}

// Works in three steps whose order matters: advance all tweens, erase the dead ones, then send
// completions. No handler is called while a reference into tweens_ is in use.
void TweenSystem::afterScheduler(Runtime& rt) {
    const float dt = rt.time().deltaTime;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Running& t = tweens_[i];
        if (t.dead) continue;
        SceneObject* obj = t.object.get();
        if (!obj || (t.target != Target::Object && !t.part)) {
            t.dead = true;  // ended with its object or its image
            continue;
        }
        // Counts the delay too, so time past its end is not lost: with a delay of 0.2 and elapsed
        // at 0.25, the tween begins 0.05 seconds into its run.
        t.elapsed += dt;
        if (!t.begun) {
            if (t.elapsed < t.request.delay) continue;
            begin(t, *obj);
        }
        const float run = t.elapsed - t.request.delay;
        // Time 0 would divide by zero, so it counts as complete at once.
        const float progress = t.request.time > 0 ? std::min(1.0f, run / t.request.time) : 1.0f;
        apply(t, *obj, ease(t.request.ease, progress), progress >= 1);
        if (progress >= 1) {
            t.dead = true;
            if (!t.request.onComplete.empty()) {
                // Copies what the message needs, because the tween is erased before the message
                // goes out.
                Completion c;
                c.op = t.request.onComplete;
                if (!t.request.completeTargetGiven) c.target = t.object;
                else if (!t.request.completeTargetName.empty()) c.byName = true, c.targetName = t.request.completeTargetName;
                else c.target = t.request.completeTarget;
                completions_.push_back(std::move(c));
            }
        }
    }
    // Done before the messages, so a handler that calls count() no longer sees the tween that just
    // landed.
    std::erase_if(tweens_, [](const Running& t) { return t.dead; });

    // Completions last: they may start new tweens (next frame's pass).
    std::vector<Completion> due;
    // Moved to a local list so that handlers run with completions_ already empty.
    due.swap(completions_);
    for (auto& c : due) {
        // The name is passed on only now, and the handle is resolved only now, so a target
        // destroyed by an earlier message in this loop is skipped.
        if (c.byName) rt.sendMessage(c.targetName, c.op);
        else if (SceneObject* target = c.target.get()) target->sendMessage(c.op);
    }
}

// Drops the scene's tweens without completions, along with those whose object is already gone and
// can no longer name its scene.
void TweenSystem::sceneUnloading(Runtime& rt, Scene& scene) {
    for (auto& t : tweens_) {
        SceneObject* obj = t.object.get();
        if (!obj || &obj->scene() == &scene) t.dead = true;
    }
    std::erase_if(tweens_, [](const Running& t) { return t.dead; });
}

}  // namespace fl::tween
