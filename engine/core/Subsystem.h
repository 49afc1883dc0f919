#pragma once
// A runtime layer that takes part in the frame (physics, tweens, animation,
// pointer-press dispatch, rendering). The runtime calls it at fixed stages;
// see Runtime::frame for the order.
namespace fl {

class Runtime;
class Scene;
class SceneObject;
class Component;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Position among subsystems within a stage; lower runs first.
    virtual int order() const { return 0; }

    virtual void fixedStep(Runtime& rt, double dt) {}       // stage 2, once per owed step
    virtual void afterScheduler(Runtime& rt) {}             // stage 5: tweens (order 100), animation (200)
    virtual void pointerStage(Runtime& rt) {}               // stage 6
    virtual void render(Runtime& rt) {}                     // stage 7

    virtual void sceneLoaded(Runtime& rt, Scene& scene) {}
    virtual void sceneUnloading(Runtime& rt, Scene& scene) {}
    virtual void activationChanged(Runtime& rt, SceneObject& obj, bool active) {}
    virtual void objectDestroying(Runtime& rt, SceneObject& obj) {}
    virtual void componentDestroying(Runtime& rt, Component& c) {}
};

}  // namespace fl
