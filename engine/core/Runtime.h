#pragma once
// The runtime: owns the loaded scene and the persistent objects, game time,
// timed calls and routines, the pointer, saved progress, the event log and
// the subsystems, and runs the frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ContentPaths.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameTime.h"
#include "engine/core/Pointer.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Services.h"
#include "engine/core/Subsystem.h"
#include "engine/store/KeyValueStore.h"

namespace fl {

class SceneLoader;
struct ClassInfo;

class Runtime {
public:
    explicit Runtime(std::unique_ptr<KeyValueStore> store, ContentPaths content = ContentPaths());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // One frame of the given real duration (seconds). The order is fixed:
    //  1. poll input: the pointer's position and its down / up / held facts
    //  2. fixed steps: while scaled time owes a 0.02 s step, step physics and
    //     deliver trigger and collision enter events
    //  3. start components that became active and have not started
    //     (execution order, then scene order); what a start switches on
    //     starts in the same stage
    //  4. every-frame hooks (execution order, then scene order)
    //  5. due timed calls and routine resumptions, then tweens, then animation
    //  6. pointer-pressed-on-collider events
    //  7. render
    //  8. end of frame: pending destructions, then a pending scene load
    // A scene loaded at the end of a frame starts with no physics time owed,
    // as the first scene does: its first frame runs its starts and hooks
    // before physics steps it (at 50 frames a second or more).
    void frame(double frameDuration);

    // Time.
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }

    // Input and screen.
    Pointer& pointer() { return pointer_; }
    void setInput(InputSource* input) { input_ = input; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    // Saved progress, event log, outside services.
    KeyValueStore& store() { return *store_; }
    // The game's run state: what lives for the whole run across scene loads.
    RunState& runState() { return runState_; }
    EventLog& events() { return events_; }
    HostActivity& host() { return *host_; }
    void setHost(std::unique_ptr<HostActivity> h) { host_ = std::move(h); }
    // Settings of the run (the command line's), by name; empty when unset.
    std::string setting(std::string_view name) const;
    void setSetting(std::string name, std::string value);
    const ContentPaths& content() const { return content_; }

    // Lookup across the loaded scene and the persistent objects.
    SceneObject* find(std::string_view nameOrPath) const;
    // The component of type T on the object found by name or path; nullptr
    // when either is missing.
    template <class T> T* findComponent(std::string_view nameOrPath) const {
        SceneObject* o = find(nameOrPath);
        return o ? o->getComponent<T>() : nullptr;
    }
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;

    // Named messages: every component of the object that has the operation.
    // A missing object or operation does nothing. Returns how many ran it.
    int sendMessage(std::string_view objectName, std::string_view op);
    int sendMessageToTag(std::string_view tag, std::string_view op);

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // An instance of a template, named "<name>(Clone)"; nullptr when the
    // template is missing or broken (logged at debug level).
    SceneObject* instantiate(std::string_view templateName);
    SceneObject* instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation);
    // Destruction happens at the end of the frame (or after a delay in scaled
    // seconds); the object stays readable until then.
    void destroy(SceneObject* obj, float delay = 0);
    void destroy(Component* c);
    void dontDestroyOnLoad(SceneObject& obj);

    // Scenes.
    void setBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
    void loadBuildList();  // content/scenes/build.json; throws LoadError
    const std::vector<std::string>& buildList() const { return buildList_; }
    // At the end of the frame. Unknown names are logged and ignored.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Now, replacing the loaded scene; throws LoadError and keeps the old
    // scene when the file is bad.
    void loadSceneNow(const std::string& name);
    // The same in two steps, so that the first scene can be built on a worker
    // while the window opens: buildSceneAhead makes its objects (no hook runs
    // and nothing is live; throws LoadError), loadBuiltScene then replaces
    // the loaded scene with it on the main thread. Nothing else may make or
    // destroy objects in between, and a built scene must be loaded.
    std::unique_ptr<Scene> buildSceneAhead(const std::string& name);
    void loadBuiltScene(std::unique_ptr<Scene> built);
    const std::string& loadedSceneName() const { return loadedName_; }
    // Scenes loaded so far: tells a reload of the same scene from staying in it.
    uint64_t sceneLoads() const { return sceneLoads_; }
    int loadedSceneIndex() const;
    Scene* scene() const { return scene_.get(); }
    Scene& persistentScene() { return *persistent_; }
    bool sceneLoadPending() const { return pendingLoad_.has_value(); }
    // Created components with a GUI hook: the loaded scene's in scene order,
    // then those that outlive scene loads.
    // Hooks may create components: index it, do not hold iterators.
    const std::vector<Component*>& guiComponents();
    // Created components of exactly this class, in the same order: the
    // renderer draws from these instead of walking the tree each frame.
    // Their objects may since have gone inactive, or belong to a scene not
    // (yet) loaded: the caller checks. Index it, do not hold iterators.
    const std::vector<Component*>& componentsOf(const ClassInfo& cls);

    // Subsystems.
    void addSubsystem(std::unique_ptr<Subsystem> s);
    template <class T> T* subsystem() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    void quit() { quitRequested_ = true; }

    // Wall-clock seconds since 1970, for what the game dates (an
    // achievement reached). A run may fix the clock: headless runs count
    // from a fixed day by their game time, so their dumps repeat exactly.
    int64_t unixSeconds() const { return clock_ ? clock_() : systemUnixSeconds(); }
    void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
    static int64_t systemUnixSeconds();
    bool quitRequested() const { return quitRequested_; }

    // Called by scene objects and the loader.
    void componentAdded(Component& c);
    void activationChanged(SceneObject& obj, bool active);
    void objectDestroying(SceneObject& obj);
    SceneLoader& loader() { return *loader_; }
    // While a tree is being built, created hooks wait; finishBuild runs them.
    void beginBuild() { ++building_; }
    void finishBuild();
    // Activation changes of one setActive call are batched so that the
    // created hooks of the whole subtree run in execution order.
    void beginActivation() { ++activating_; }
    void finishActivation();
    // Destroys at once (for failed builds and scene unloads).
    void destroyNow(SceneObject& obj);

private:
    SceneObject* instantiateAt(std::string_view templateName, const Vec3* position, const Quat* rotation);
    void startPending();
    void updateAll();
    void flushDestroyed();
    void performPendingLoad();
    void createAwaiting();
    void compactLists();
    void markDestroyPending(SceneObject& obj);
    std::unique_ptr<Scene> buildScene(const std::string& name);
    void replaceScene(std::unique_ptr<Scene> next, const std::string& name);

    GameTime time_;
    Scheduler scheduler_{time_};
    ContentPaths content_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<KeyValueStore> store_;
    RunState runState_;
    EventLog events_;
    std::map<std::string, std::string, std::less<>> settings_;
    std::unique_ptr<HostActivity> host_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> scene_;
    std::string loadedName_;
    std::vector<std::string> buildList_;
    std::optional<std::string> pendingLoad_;

    Pointer pointer_;
    InputSource* input_ = nullptr;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;

    std::vector<Component*> updateList_;  // created components whose class has an every-frame hook
    std::vector<Component*> guiList_;  // created components whose class has a GUI hook
    bool guiListDirty_ = false;
    struct ClassList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    std::unordered_map<const ClassInfo*, ClassList> byClass_;  // created components by their class
    std::vector<const ClassInfo*> removedClasses_;  // classes with components in removed_, each once
    void sortInSceneOrder(std::vector<Component*>& list) const;
    void noteRemovedClass(const ClassInfo& cls);
    bool updateListDirty_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Handle<Component>> awaitingCreate_;  // added while building or activating
    std::vector<Component*> removed_;                // destroyed since the lists were compacted
    int building_ = 0;
    int activating_ = 0;
    uint64_t nextSequence_ = 0;

    struct DelayedDestroy {
        Handle<SceneObject> target;
        double due;
    };
    std::vector<Handle<SceneObject>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    bool quitRequested_ = false;
    std::function<int64_t()> clock_;
    uint64_t sceneLoads_ = 0;
    static constexpr int kStartRounds = 4;
};

}  // namespace fl
