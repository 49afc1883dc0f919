#pragma once
// The value-tweening facility: move, fade, scale and rotate a scene object or
// the screen image (or screen text) it carries, toward a target over a time.
//
//   tween::move(obj, {{"x", 0.5}, {"time", 1}, {"easetype", "easeInBack"}});
//   tween::fade(obj, {{"alpha", 0}, {"time", 0.1}, {"delay", 0.2}});
//
// Arguments (names in any letter case; unknown names are ignored):
//   "x", "y", "z"   targets; an axis not given stays. move: world position of
//                   an object (local with "islocal"), viewport position of a
//                   screen image or text. scale: the object's scale, or the
//                   image's scale field. rotate: angles in degrees, world
//                   (local with "islocal"), turning the short way round.
//   "alpha"         fade: the tint alpha of a screen image or text, else the
//                   colour alpha of a world text.
//   "time" (1), "delay" (0)      scaled seconds
//   "easetype"      a curve name or number (Easing.h); missing or unknown:
//                   easeOutExpo
//   "onComplete"    an operation called as a named message when it lands, on
//   "onCompleteTarget" (an object, or an object's name; default the tweened
//                   object).
//
// Rules:
// - Time is scaled game time: at time scale 0 tweens stand still.
// - A tween reads its start value when its delay ends, and lands exactly on
//   its target.
// - It ends with its object (and its image): no completion is called then.
// - The last request wins. Each tween owns channels (position x, y, z;
//   scale x, y, z; alpha; rotation) of its object. When a tween begins (its
//   delay ends) it takes its channels from every tween of that object that
//   was requested earlier, running or still waiting; a tween left with no
//   channel is dropped without its completion. So a hide requested while a
//   show still runs takes over, and a show requested earlier with a longer
//   delay never overrides it. The earlier tween keeps moving until the later
//   one begins.
// - Tweens run whether or not their object is active.
// - A tween requested in a frame's hooks or timed calls first advances in the
//   same frame's tween stage; one requested from a completion, in the next.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenArgs.h"

namespace fl {
class SceneObject;
class Component;
}

namespace fl::tween {

enum class Kind : uint8_t { Move, Fade, Scale, Rotate };

// A tween as game code writes it: every field has its default, so a request
// names only what it changes.
//
//   tween::move(arrows, {.x = 0.5f, .time = 0.3f, .delay = 1.2f, .ease = Ease::easeOutBounce});
//
// The name-keyed Args form above is for requests whose arguments arrive by
// name (scene fields, scripts).
struct Def {
    std::optional<float> x{}, y{}, z{};  // move, scale, rotate: an axis not given stays
    float alpha = 0;               // fade
    float time = 1, delay = 0;     // scaled seconds
    Ease ease = kDefaultEase;
    bool local = false;
    std::string onComplete{};  // an operation, sent as a named message when it lands
    Handle<SceneObject> onCompleteTarget{};  // default: the tweened object
};

// A request without the names: what the arguments mean.
struct Request {
    Kind kind = Kind::Move;
    bool has[3] = {false, false, false};
    float target[3] = {0, 0, 0};  // x, y, z (alpha in [0] for a fade)
    float time = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    bool local = false;
    std::string onComplete;
    bool completeTargetGiven = false;
    Handle<SceneObject> completeTarget;
    std::string completeTargetName;
};

Request parse(Kind kind, const Args& args);
Request parse(Kind kind, const Def& def);

void move(SceneObject& obj, const Args& args);
void fade(SceneObject& obj, const Args& args);
void scale(SceneObject& obj, const Args& args);
void rotate(SceneObject& obj, const Args& args);
// Null objects are ignored, like a missing scene object.
void move(SceneObject* obj, const Args& args);
void fade(SceneObject* obj, const Args& args);
void scale(SceneObject* obj, const Args& args);
void rotate(SceneObject* obj, const Args& args);
// For a component: tweens its object.
void move(Component* c, const Args& args);
void fade(Component* c, const Args& args);
void scale(Component* c, const Args& args);
void rotate(Component* c, const Args& args);

void move(SceneObject* obj, const Def& def);
void fade(SceneObject* obj, const Def& def);
void scale(SceneObject* obj, const Def& def);
void rotate(SceneObject* obj, const Def& def);
void move(Component* c, const Def& def);
void fade(Component* c, const Def& def);
void scale(Component* c, const Def& def);
void rotate(Component* c, const Def& def);

// Drops every tween of the object (no completions).
void stop(SceneObject& obj);
// Tweens of the object that are running or waiting for their delay.
int count(const SceneObject& obj);

// The runtime layer that runs the tweens: stage 5 after timed calls and
// routines (order 100).
class TweenSystem : public Subsystem {
public:
    int order() const override { return 100; }
    void afterScheduler(Runtime& rt) override;
    void sceneUnloading(Runtime& rt, Scene& scene) override;

    void add(SceneObject& obj, const Request& request);
    void stop(const SceneObject& obj);
    int count(const SceneObject& obj) const;
    size_t size() const { return tweens_.size(); }

private:
    enum class Target : uint8_t { Object, Image, Text, WorldText };
    struct Running {
        Handle<SceneObject> object;
        Handle<Component> part;  // the image or text it drives, if any
        Target target = Target::Object;
        Request request;
        uint8_t channels = 0;
        bool begun = false;
        bool dead = false;
        float elapsed = 0;
        float from[3] = {0, 0, 0};
        float to[3] = {0, 0, 0};
        uint64_t sequence = 0;
    };
    struct Completion {
        Handle<SceneObject> target;
        std::string targetName;
        bool byName = false;
        std::string op;
    };

    void begin(Running& t, SceneObject& obj);
    void apply(Running& t, SceneObject& obj, float f, bool landed);

    std::vector<Running> tweens_;
    std::vector<Completion> completions_;
    uint64_t nextSequence_ = 0;
};

}  // namespace fl::tween
