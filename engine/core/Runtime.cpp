/*
 * Runs the game frame by frame and carries components through their life. A new component waits in
 * awaitingCreate_ until no build or activation is open, then createAwaiting lists it, calls its
 * created hook and leaves it for startPending; updateAll calls it only after that. Destruction
 * goes in two steps: objects and components are marked at once and freed late in the frame by
 * flushDestroyed. The working lists hold plain pointers, so code that frees components must record
 * them in removed_ and let compactLists purge the lists. A requested scene load waits for the end
 * of the frame, when nothing is walking those lists.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/OpName.h"
#include "engine/core/SceneLoader.h"

namespace fl {

int64_t Runtime::systemUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}


// Private lifecycle flags of components, for the runtime's bookkeeping.
struct ComponentAccess {
    static bool& created(Component& c) { return c.created_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& destroyPending(Component& c) { return c.destroyPending_; }
    static uint64_t sequence(const Component& c) { return c.sequence_; }
    static bool before(const Component* a, const Component* b) {
        // A component of order -10 goes before one of order 0 whatever their age; at equal order
        // the one added first goes first.
        const int oa = a->classInfo().executionOrder, ob = b->classInfo().executionOrder;
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    }
};

Runtime::Runtime(std::unique_ptr<KeyValueStore> store, ContentPaths content)
    : content_(std::move(content)),
      loader_(std::make_unique<SceneLoader>(*this, content_)),
      store_(std::move(store)),
      host_(std::make_unique<RecordedHost>(events_)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)) {
    if (strictChecks()) checkDeclaredOpNames();
}

Runtime::~Runtime() {
    // Scenes go while the scheduler and subsystems still exist.
    if (scene_) {
        // Subsystems hear of the unloading while the scene is still whole. objectDestroying calls
        // them too, so both scenes have to go before subsystems_ is cleared.
        for (auto& s : subsystems_) s->sceneUnloading(*this, *scene_);
        scene_.reset();
    }
    persistent_.reset();
    compactLists();
    subsystems_.clear();
}

void Runtime::setScreenSize(int width, int height) {
    // A zero or negative size becomes 1, so a width to height ratio never divides by zero.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void Runtime::addSubsystem(std::unique_ptr<Subsystem> s) {
    subsystems_.push_back(std::move(s));
    // Each stage of the frame walks this list in order. The sort is stable, so subsystems with
    // equal order() keep the order they were added in.
    std::stable_sort(subsystems_.begin(), subsystems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---- the frame -------------------------------------------------------------

void Runtime::frame(double frameDuration) {
    time_.beginFrame(frameDuration);
    events_.setFrame(time_.frameCount);

    // 1. input
    pointer_.wentDown = pointer_.wentUp = false;
    // Only the two one-frame flags are cleared beforehand; position and held carry over, so the
    // source has to change them itself.
    if (input_) input_->poll(time_.frameCount, pointer_);

    // 2. fixed steps (physics and its enter events)
    const int steps = time_.takeFixedSteps();
    // All subsystems finish one step before any begins the next. A short frame may owe no step at
    // all, a long one several.
    for (int i = 0; i < steps; ++i)
        for (auto& s : subsystems_) s->fixedStep(*this, GameTime::kFixedStep);

    // 3. starts, 4. every-frame hooks
    startPending();
    updateAll();

    // 5. timed calls and routines, then tweens, then animation
    scheduler_.run();
    for (auto& s : subsystems_) s->afterScheduler(*this);

    // 6. pointer presses on colliders, 7. render
    for (auto& s : subsystems_) s->pointerStage(*this);
    for (auto& s : subsystems_) s->render(*this);

    // 8. destructions, then a scene load
    flushDestroyed();
    // Comes last, so a load asked for anywhere in the frame swaps scenes only after the hooks and
    // the destruction queue are done.
    performPendingLoad();
}

void Runtime::startPending() {
    // Components that a start switches on (a level root the director
    // activates) start in the same stage, in later rounds, so they take part
    // in this frame's hooks before physics first steps them.
    std::vector<Component*> keep;
    // Inactive components go to keep rather than back into pendingStart_, so they don't use up the
    // rounds. One that is put aside and then enabled by a later start waits for the next frame.
    for (int round = 0; round < kStartRounds && !pendingStart_.empty(); ++round) {
        std::vector<Component*> list;
        // Swapped out because started() may create components, which push onto pendingStart_ while
        // this list is being walked; they form the next round.
        list.swap(pendingStart_);
        std::stable_sort(list.begin(), list.end(), ComponentAccess::before);
        for (Component* c : list) {
            // Dropped for good, not kept: it is freed before it could start.
            if (ComponentAccess::destroyPending(*c)) continue;
            if (!c->isActiveAndEnabled()) {
                keep.push_back(c);  // starts once enabled and active
                continue;
            }
            ComponentAccess::started(*c) = true;
            c->started();
        }
    }
    // Anything still waiting (deeper chains, inactive ones) starts next frame.
    pendingStart_.insert(pendingStart_.begin(), keep.begin(), keep.end());
}

void Runtime::updateAll() {
    // Sorted before the loop and not during it, so indexes hold while hooks append. Components
    // added meanwhile are put in order next frame.
    if (updateListDirty_) {
        std::stable_sort(updateList_.begin(), updateList_.end(), ComponentAccess::before);
        updateListDirty_ = false;
    }
    // Index loop: hooks may create components (appended, not started yet).
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        // Asked at the moment of the call, so a component that an earlier update switched off is
        // skipped in this same frame.
        if (c->hasStarted() && c->isActiveAndEnabled()) c->update();
    }
}

void Runtime::sortInSceneOrder(std::vector<Component*>& list) const {
    // The loaded scene's first, then what outlives scene loads, each in scene order.
    std::stable_sort(list.begin(), list.end(), [this](const Component* a, const Component* b) {
        // When just one of the two is persistent, a goes first exactly if b is the persistent one,
        // hence the plain pb as the answer. Within the same group the lower sequence number wins.
        const bool pa = &a->object().scene() == persistent_.get(), pb = &b->object().scene() == persistent_.get();
        return pa != pb ? pb : ComponentAccess::sequence(*a) < ComponentAccess::sequence(*b);
    });
}

const std::vector<Component*>& Runtime::guiComponents() {
    // Sorted again only after the list or an object's scene changed.
    if (guiListDirty_) {
        sortInSceneOrder(guiList_);
        guiListDirty_ = false;
    }
    return guiList_;
}

const std::vector<Component*>& Runtime::componentsOf(const ClassInfo& cls) {
    // Keyed by the component's own class, so components of derived classes are not included. A
    // class not seen before gets an empty list here, which keeps the returned reference valid.
    ClassList& list = byClass_[&cls];
    if (list.dirty) {
        sortInSceneOrder(list.items);
        list.dirty = false;
    }
    return list.items;
}

// ---- components and activation ---------------------------------------------

void Runtime::componentAdded(Component& c) {
    // Scene order: components are numbered as they are added.
    c.sequence_ = nextSequence_++;
    // Inside a build or activation the hooks must wait until the whole tree is in place;
    // finishBuild or finishActivation runs them later.
    if (building_ > 0 || activating_ > 0) {
        awaitingCreate_.push_back(Handle<Component>(&c));
        return;
    }
    // A component on an inactive object is not queued; activationChanged queues it when the object
    // becomes active.
    if (c.object().activeInHierarchy()) {
        awaitingCreate_.push_back(Handle<Component>(&c));
        createAwaiting();
    }
}

void Runtime::activationChanged(SceneObject& obj, bool active) {
    if (building_ > 0) return;  // not live yet; finishBuild creates what is active
    for (auto& s : subsystems_) s->activationChanged(*this, obj, active);
    if (active) {
        // Only queued here; finishActivation runs the hooks. Components already created are left
        // out, so switching an object off and on does not repeat created().
        for (auto& c : obj.components())
            if (!c->hasCreated()) awaitingCreate_.push_back(Handle<Component>(c.get()));
    } else {
        // An inactive object's routines end; its timed calls stay due.
        for (auto& c : obj.components()) scheduler_.stopRoutines(*c);
    }
}

void Runtime::finishActivation() {
    // Whichever counter reaches zero last does the work. With both at 1, this call lowers
    // activating_ but leaves the queue alone, and finishBuild then empties it.
    if (--activating_ == 0 && building_ == 0) createAwaiting();
}

void Runtime::finishBuild() {
    if (--building_ == 0 && activating_ == 0) createAwaiting();
}

void Runtime::createAwaiting() {
    // Created hooks may queue further components, so this goes on until a pass leaves nothing
    // waiting.
    while (!awaitingCreate_.empty()) {
        std::vector<Component*> list;
        for (auto& h : awaitingCreate_) {
            Component* c = h.get();
            // A component dropped here for being inactive is not lost, since activationChanged
            // queues it again. A handle whose component is gone gives null.
            if (c && !c->hasCreated() && c->object().activeInHierarchy() && !c->object().destroyPending())
                list.push_back(c);
        }
        awaitingCreate_.clear();
        std::stable_sort(list.begin(), list.end(), ComponentAccess::before);
        // The same component may be queued twice, by being added and by its object being
        // activated. Sequence numbers are unique, so the sort puts duplicates side by side, where
        // unique() can find them.
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (Component* c : list) {
            if (c->hasCreated()) continue;
            // Set before any hook runs: a hook that instantiates something can enter
            // createAwaiting again, and this flag keeps the component from being listed twice.
            ComponentAccess::created(*c) = true;
            if (c->classInfo().hasUpdate) {
                updateList_.push_back(c);
                updateListDirty_ = true;
            }
            if (c->classInfo().hasGui) {
                guiList_.push_back(c);
                guiListDirty_ = true;
            }
            ClassList& ofClass = byClass_[&c->classInfo()];
            ofClass.items.push_back(c);
            ofClass.dirty = true;
            pendingStart_.push_back(c);
        }
        // Hooks after bookkeeping: a created hook may destroy or add others.
        for (Component* c : list) {
            Handle<Component> alive(c);
            if (alive && !ComponentAccess::destroyPending(*c)) c->created();
        }
    }
}

// ---- lookup and messages -----------------------------------------------------

SceneObject* Runtime::find(std::string_view path) const {
    // On equal paths the loaded scene wins over the persistent one. Between scenes scene_ is null
    // and only the persistent objects are searched.
    if (scene_)
        if (SceneObject* o = scene_->find(path)) return o;
    return persistent_->find(path);
}

SceneObject* Runtime::findWithTag(std::string_view tag) const {
    if (scene_)
        if (SceneObject* o = scene_->findWithTag(tag)) return o;
    return persistent_->findWithTag(tag);
}

std::vector<SceneObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out = scene_ ? scene_->findAllWithTag(tag) : std::vector<SceneObject*>{};
    auto more = persistent_->findAllWithTag(tag);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

int Runtime::sendMessage(std::string_view objectName, std::string_view op) {
    SceneObject* obj = find(objectName);
    return obj ? obj->sendMessage(op) : 0;
}

int Runtime::sendMessageToTag(std::string_view tag, std::string_view op) {
    // Only the first object found gets the message, even if several carry the tag; with none the
    // result is 0.
    SceneObject* obj = findWithTag(tag);
    return obj ? obj->sendMessage(op) : 0;
}

// ---- objects -------------------------------------------------------------------

SceneObject& Runtime::createObject(std::string name, SceneObject* parent) {
    // A child always joins its parent's scene, so children of persistent objects outlive scene
    // loads as well.
    Scene& into = parent ? parent->scene() : (scene_ ? *scene_ : *persistent_);
    return into.createObject(std::move(name), parent);
}

SceneObject* Runtime::instantiate(std::string_view templateName) {
    return instantiateAt(templateName, nullptr, nullptr);
}

SceneObject* Runtime::instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation) {
    return instantiateAt(templateName, &position, &rotation);
}

SceneObject* Runtime::instantiateAt(std::string_view templateName, const Vec3* position, const Quat* rotation) {
    Scene& into = scene_ ? *scene_ : *persistent_;
    // Holds back created hooks until the finishBuild below, which is reached after a LoadError
    // too, so the counter stays balanced. Within an outer build the hooks wait for that one to
    // end.
    beginBuild();
    SceneObject* root = nullptr;
    try {
        root = &loader_->buildTemplate(std::string(templateName), into, nullptr);
        root->setName(std::string(templateName) + "(Clone)");
        // Placed before any created hook runs, so hooks see the final transform.
        if (position) root->setPosition(*position);
        if (rotation) root->setRotation(*rotation);
    } catch (const LoadError& e) {
        // Content the game asked for by name is missing or broken: say so, go on without it.
        log::warn("instantiate \"", templateName, "\" skipped: ", e.what());
        root = nullptr;
    }
    finishBuild();
    compactLists();
    return root;
}

void Runtime::markDestroyPending(SceneObject& obj) {
    obj.destroyPending_ = true;
    // The whole subtree is marked at once, so createAwaiting and startPending pass over its
    // components although their memory lives on until the flush.
    for (auto& c : obj.components_) ComponentAccess::destroyPending(*c) = true;
    for (auto* child : obj.children_) markDestroyPending(*child);
}

void Runtime::destroy(SceneObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // The object is not marked yet and behaves normally until due: at time 10 with a delay of
        // 0.5 it goes in the first flush at or after 10.5. The handle allows for it being
        // destroyed sooner.
        delayedDestroys_.push_back({Handle<SceneObject>(obj), time_.time + delay});
        return;
    }
    // Also true for a child of an object already being destroyed; it goes with its parent and
    // needs no entry of its own.
    if (obj->destroyPending_) return;
    markDestroyPending(*obj);
    destroyQueue_.push_back(Handle<SceneObject>(obj));
}

void Runtime::destroy(Component* c) {
    if (!c || ComponentAccess::destroyPending(*c)) return;
    // Marked now and freed in flushDestroyed, so a component can ask for its own destruction from
    // inside a hook.
    ComponentAccess::destroyPending(*c) = true;
    componentDestroyQueue_.push_back(Handle<Component>(c));
}

void Runtime::objectDestroying(SceneObject& obj) {
    for (auto& s : subsystems_) s->objectDestroying(*this, obj);
    for (auto& c : obj.components_) {
        // Subsystems and the scheduler let go of the component while it still exists. After this
        // its address in removed_ serves only for comparison.
        for (auto& s : subsystems_) s->componentDestroying(*this, *c);
        scheduler_.forget(*c);
        removed_.push_back(c.get());
        noteRemovedClass(c->classInfo());
    }
}

void Runtime::destroyNow(SceneObject& obj) {
    obj.scene().destroyObjectNow(obj);
    compactLists();
}

void Runtime::noteRemovedClass(const ClassInfo& cls) {
    // A handful of classes at most between two compactions: a scan beats a hash.
    if (std::find(removedClasses_.begin(), removedClasses_.end(), &cls) == removedClasses_.end())
        removedClasses_.push_back(&cls);
}

void Runtime::compactLists() {
    if (removed_.empty()) return;
    // These components may be freed already, so pointers are compared and never followed. Purge
    // before new components are made, since one placed at a freed address would be taken for the
    // old one.
    std::unordered_set<Component*> gone(removed_.begin(), removed_.end());
    auto isGone = [&](Component* c) { return gone.count(c) > 0; };
    std::erase_if(updateList_, isGone);
    std::erase_if(guiList_, isGone);
    // Visits just the classes that lost a component, not every class list. awaitingCreate_ needs
    // no purge because it holds handles.
    for (const ClassInfo* cls : removedClasses_) std::erase_if(byClass_[cls].items, isGone);
    removedClasses_.clear();
    std::erase_if(pendingStart_, isGone);
    removed_.clear();
}

void Runtime::flushDestroyed() {
    if (!delayedDestroys_.empty()) {
        for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
            // Something else destroyed the target before its time came.
            if (!it->target) {
                it = delayedDestroys_.erase(it);
            } else if (it->due <= time_.time + 1e-9) {
                // The small allowance in the test above absorbs rounding, so a time a hair under
                // due still counts. An object already marked sits in a queue, so it is not added
                // again.
                if (!it->target->destroyPending_) {
                    markDestroyPending(*it->target);
                    destroyQueue_.push_back(it->target);
                }
                it = delayedDestroys_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Single components go before whole objects, so objectDestroying no longer meets them and
    // subsystems hear of each one once.
    for (auto& h : componentDestroyQueue_) {
        Component* c = h.get();
        if (!c) continue;
        SceneObject& obj = c->object();
        for (auto& s : subsystems_) s->componentDestroying(*this, *c);
        scheduler_.forget(*c);
        removed_.push_back(c);
        noteRemovedClass(c->classInfo());
        auto& list = obj.components_;
        // This frees the component, so everything that needs c has to come before it.
        list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
    }
    componentDestroyQueue_.clear();
    // Destroying may queue more (a destructor never does, but be safe).
    while (!destroyQueue_.empty()) {
        // Swapped out so that anything queued during these destructions lands in a fresh list for
        // the next turn. An object that already went with its parent has a null handle and is
        // skipped.
        std::vector<Handle<SceneObject>> queue;
        queue.swap(destroyQueue_);
        for (auto& h : queue)
            if (SceneObject* obj = h.get()) obj->scene().destroyObjectNow(*obj);
    }
    compactLists();
}

void Runtime::dontDestroyOnLoad(SceneObject& obj) {
    SceneObject* root = &obj;
    while (root->parent()) root = root->parent();
    // Only whole trees move: asking for a child takes its topmost parent and all that hangs from
    // it.
    root->scene().transferRoot(*root, *persistent_);
    // These lists put persistent objects last, so the move changes their order. updateList_ is
    // sorted without regard to scene and stays valid.
    guiListDirty_ = true;
    for (auto& [cls, list] : byClass_) list.dirty = true;
}

// ---- scenes ----------------------------------------------------------------------

std::string Runtime::setting(std::string_view name) const {
    auto it = settings_.find(name);
    // A missing setting reads the same as one set to empty text.
    return it == settings_.end() ? std::string() : it->second;
}

void Runtime::setSetting(std::string name, std::string value) { settings_[std::move(name)] = std::move(value); }

void Runtime::loadBuildList() { buildList_ = loader_->readBuildList(); }

void Runtime::loadScene(std::string_view name) {
    // Refused here, at the request, so a bad name leaves an earlier pending load untouched.
    if (!ContentPaths::isSafeName(name) || !loader_->sceneExists(std::string(name))) {
        log::error("load scene \"", name, "\": no such scene");
        return;
    }
    // Only noted; performPendingLoad acts on it. A second request in the same frame replaces the
    // first.
    pendingLoad_ = std::string(name);
}

void Runtime::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::error("load scene: build index ", buildIndex, " is not in the build list");
        return;
    }
    pendingLoad_ = buildList_[buildIndex];
}

int Runtime::loadedSceneIndex() const {
    auto it = std::find(buildList_.begin(), buildList_.end(), loadedName_);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

std::unique_ptr<Scene> Runtime::buildScene(const std::string& name) {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    const int index = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    auto next = std::make_unique<Scene>(*this, name, index);
    // On success this stays raised when the function returns, and the finishBuild in replaceScene
    // lowers it. Every scene built has to be handed on for created hooks to run again.
    ++building_;
    try {
        loader_->buildScene(name, *next);
    } catch (...) {
        // The half-built scene goes while building_ is still raised, so activation changes during
        // its teardown are ignored. Then the leftovers in the queue and lists are dropped and the
        // caller gets the exception.
        next.reset();
        --building_;
        awaitingCreate_.clear();
        compactLists();
        throw;
    }
    return next;
}

void Runtime::replaceScene(std::unique_ptr<Scene> next, const std::string& name) {
    if (scene_) {
        for (auto& s : subsystems_) s->sceneUnloading(*this, *scene_);
        scene_.reset();
        compactLists();
    }
    // Entries for objects of the old scene have null handles by now. Those for persistent objects
    // stay and fall due as planned.
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    std::erase_if(destroyQueue_, [](const Handle<SceneObject>& h) { return !h; });
    scene_ = std::move(next);
    loadedName_ = name;
    ++sceneLoads_;
    events_.add("scene", name);
    // Subsystems meet the scene before any created hook runs, and scene_ is already set, so hooks
    // can look up objects in the new scene.
    for (auto& s : subsystems_) s->sceneLoaded(*this, *scene_);
    // Now live: created hooks of every active component, in execution order.
    finishBuild();
}

// A LoadError reaches the caller here, whereas performPendingLoad logs it and goes on.
void Runtime::loadSceneNow(const std::string& name) { loadBuiltScene(buildSceneAhead(name)); }

std::unique_ptr<Scene> Runtime::buildSceneAhead(const std::string& name) {
    if (!ContentPaths::isSafeName(name)) throw LoadError("scene \"" + name + "\": not a content name");
    return buildScene(name);
}

void Runtime::loadBuiltScene(std::unique_ptr<Scene> built) {
    // Copied first, because the scene is moved away in the next call.
    const std::string name = built->name();
    replaceScene(std::move(built), name);
}

void Runtime::performPendingLoad() {
    if (!pendingLoad_) return;
    const std::string name = *pendingLoad_;
    // Cleared before loading: a created hook of the new scene may ask for another load, which must
    // survive, and a failed load is not tried again each frame.
    pendingLoad_.reset();
    try {
        // The new scene is built in full before replaceScene touches the old one, so a LoadError
        // from the build leaves the current scene running.
        replaceScene(buildScene(name), name);
        // Drops fixed-step time left over from the old scene, so the new one does not start with
        // steps it never earned.
        time_.fixedAccumulator = 0;
    } catch (const LoadError& e) {
        log::error("scene \"", name, "\" not loaded: ", e.what());
    }
}

}  // namespace fl
