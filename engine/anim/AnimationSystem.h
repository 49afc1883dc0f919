#pragma once
// The runtime layer that advances clip players and state machines: stage 5,
// after tweens (order 200), in scaled time, so animation stands still at time
// scale 0. It also keeps the loaded clips and controllers, one copy per file.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/anim/Controller.h"
#include "engine/core/StringMap.h"
#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"

namespace fl {
class Runtime;
}

namespace fl::anim {

class ClipPlayer;
class AnimStateMachine;

class AnimationSystem : public Subsystem {
public:
    int order() const override { return 200; }
    void afterScheduler(Runtime& rt) override;

    void track(ClipPlayer& player);
    void track(AnimStateMachine& machine);

    std::shared_ptr<const Clip> clip(Runtime& rt, const std::string& name);
    std::shared_ptr<const Controller> controller(Runtime& rt, const std::string& name);

private:
    std::vector<Handle<ClipPlayer>> players_;
    std::vector<Handle<AnimStateMachine>> machines_;
    StringMap<std::shared_ptr<const Clip>> clips_;
    StringMap<std::shared_ptr<const Controller>> controllers_;
};

// content/clips/<name>.json and content/controllers/<name>.json, through the
// runtime's animation system when it has one. Throw LoadError naming the
// file and the field (or the name, when no file has it).
std::shared_ptr<const Clip> findClip(Runtime& rt, const std::string& name);
std::shared_ptr<const Controller> findController(Runtime& rt, const std::string& name);

}  // namespace fl::anim
