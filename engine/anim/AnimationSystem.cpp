/*
 * Keeps the list of live clip players and state machines and steps each enabled one once per frame
 * by the scaled frame time. It also finds clip and controller files by name and shares one loaded
 * copy per resolved path. Components register through track(), and their handles are dropped in
 * the first frame after they are gone.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimStateMachine.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"

namespace fl::anim {

namespace {

std::filesystem::path locate(Runtime& rt, const char* folder, const std::string& name, const char* what) {
    auto path = rt.content().find(folder, name, ".json");
    if (!path) throw LoadError(std::string(what) + " \"" + name + "\": no file " + folder + "/" + name + ".json in the content folders");
    return *path;
}

// Keyed by path, not name, so names that resolve to the same file share one object, which carries
// the name it was first loaded under. If load throws, nothing is stored and the next request tries
// again.
template <class T, class Load>
std::shared_ptr<const T> cached(StringMap<std::shared_ptr<const T>>& cache, const std::filesystem::path& path,
                                const std::string& name, Load load) {
    const std::string key = path.string();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto loaded = load(path, name);
    cache[key] = loaded;
    return loaded;
}

}  // namespace

std::shared_ptr<const Clip> AnimationSystem::clip(Runtime& rt, const std::string& name) {
    return cached(clips_, locate(rt, "clips", name, "clip"), name, loadClipFile);
}

std::shared_ptr<const Controller> AnimationSystem::controller(Runtime& rt, const std::string& name) {
    return cached(controllers_, locate(rt, "controllers", name, "controller"), name, loadControllerFile);
}

// Without an animation system each call reads the file anew and returns a separate copy.
std::shared_ptr<const Clip> findClip(Runtime& rt, const std::string& name) {
    if (auto* s = rt.subsystem<AnimationSystem>()) return s->clip(rt, name);
    return loadClipFile(locate(rt, "clips", name, "clip"), name);
}

std::shared_ptr<const Controller> findController(Runtime& rt, const std::string& name) {
    if (auto* s = rt.subsystem<AnimationSystem>()) return s->controller(rt, name);
    return loadControllerFile(locate(rt, "controllers", name, "controller"), name);
}

// A second registration is ignored; otherwise the player would advance twice per frame.
void AnimationSystem::track(ClipPlayer& player) {
    for (auto& h : players_)
        if (h == &player) return;
    players_.push_back(&player);
}

void AnimationSystem::track(AnimStateMachine& machine) {
    for (auto& h : machines_)
        if (h == &machine) return;
    machines_.push_back(&machine);
}

void AnimationSystem::afterScheduler(Runtime& rt) {
    const float dt = rt.time().deltaTime;
    // Index loops: an animation event may add players.
    for (size_t i = 0; i < players_.size(); ++i)
        if (ClipPlayer* p = players_[i].get(); p && p->isActiveAndEnabled()) p->animate(dt);
    for (size_t i = 0; i < machines_.size(); ++i)
        if (AnimStateMachine* m = machines_[i].get(); m && m->isActiveAndEnabled()) m->animate(dt);
    // Removed only after both loops, since erasing earlier would shift the indexes they run on.
    // Disabled components keep their entry and resume when enabled.
    std::erase_if(players_, [](const Handle<ClipPlayer>& h) { return !h; });
    std::erase_if(machines_, [](const Handle<AnimStateMachine>& h) { return !h; });
}

}  // namespace fl::anim
