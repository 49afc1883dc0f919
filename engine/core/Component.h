#pragma once
// Base class of every behaviour. The runtime calls the hooks; game classes
// derive only from this class.
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fl {

class SceneObject;
class Runtime;
class Routine;
struct ClassInfo;
class Collider;
struct Collision;
class Gui;
template <class T>
class ClassBinder;  // engine/core/ClassBinder.h: how a class registers

class Component : public Object {
public:
    ~Component() override;

    // Hooks. created: the object is first active in hierarchy (every created
    // hook of a loaded scene runs before any started hook). started: before
    // the first every-frame hook. The others are filled by the physics,
    // input and GUI layers.
    virtual void created() {}
    virtual void started() {}
    virtual void update() {}
    virtual void triggerEntered(Collider& other) {}
    virtual void collisionEntered(const Collision& collision) {}
    virtual void pointerPressed() {}
    virtual void gui(Gui& gui) {}

    SceneObject& object() const { return *object_; }
    // Its object's runtime, kept when the component is attached: game code
    // reaches the run state through it many times a frame.
    Runtime& runtime() const { return *runtime_; }
    const ClassInfo& classInfo() const { return *info_; }
    const std::string& className() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // Enabled, and its object active in hierarchy and not being destroyed.
    bool isActiveAndEnabled() const;
    bool hasCreated() const { return created_; }
    bool hasStarted() const { return started_; }
    // Its place in scene order: components are numbered as they are added.
    uint64_t sceneSequence() const { return sequence_; }

    // Calls an operation of this component by name; false when it has none.
    bool call(std::string_view op);

    // Timed calls by name, in scaled seconds.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float interval);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;

    // Step routines: by registered name, or a routine made by a member.
    void startRoutine(std::string_view name);
    void startRoutine(Routine routine);
    void stopAllRoutines();

    template <class T> T* getComponent() const;

private:
    friend class SceneObject;
    friend class Runtime;
    friend struct ComponentAccess;
    SceneObject* object_ = nullptr;
    Runtime* runtime_ = nullptr;  // an object stays with one runtime
    const ClassInfo* info_ = nullptr;
    uint64_t sequence_ = 0;  // scene order among components
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
};

}  // namespace fl
