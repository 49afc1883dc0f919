/*
 * Owns a scene's objects and keeps the owning list, the root list and the indexes by name and tag
 * in step. Objects enter through adopt and leave through release, which update the owning list and
 * both indexes; parent links and the root list are left to createObject, transferRoot and
 * destroyObjectNow. Lookups read the index lists front to back, so the order of indexing decides
 * which of several matches is returned.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Runtime.h"

namespace fl {

namespace {
// Searched from the back: objects go in reverse order of their making
// (children last made first), so a scene's teardown finds each at or near
// the end of long lists such as the untagged objects', instead of walking
// thousands for every object.
void eraseOne(std::vector<SceneObject*>& list, SceneObject* obj) {
    auto it = std::find(list.rbegin(), list.rend(), obj);
    // A reverse iterator's base lies one past the element it refers to: for B in {A, B, C},
    // it.base() is C and std::next(it).base() is B, the one to erase.
    if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children before parents, components with their objects.
    while (!roots_.empty()) destroyObjectNow(*roots_.back());
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& obj = *owned;
    adopt(std::move(owned));
    if (parent) {
        obj.parent_ = parent;
        parent->children_.push_back(&obj);
        // Set directly, without activationChanged: the new object has no components or children to
        // tell yet.
        obj.activeInHierarchy_ = obj.activeSelf_ && parent->activeInHierarchy_;
    } else {
        addRoot(obj);
        obj.activeInHierarchy_ = obj.activeSelf_;
    }
    return obj;
}

void Scene::adopt(std::unique_ptr<SceneObject> obj) {
    obj->scene_ = this;
    obj->ownerIndex_ = objects_.size();
    indexName(*obj);
    indexTag(*obj);
    objects_.push_back(std::move(obj));
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& obj) {
    const size_t i = obj.ownerIndex_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[i]);
    // The last object fills the hole: releasing B from {A, B, C, D} leaves {A, D, C}, with D's
    // ownerIndex_ now 1. Skipped for the last object itself, whose slot is already null.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->ownerIndex_ = i;
    }
    objects_.pop_back();
    unindexName(obj);
    unindexTag(obj);
    return owned;
}

void Scene::destroyObjectNow(SceneObject& obj) {
    while (!obj.children_.empty()) destroyObjectNow(*obj.children_.back());
    // Called after the children are gone but while the object still has its parent, its index
    // entries and its components.
    runtime_->objectDestroying(obj);
    if (obj.parent_) {
        eraseOne(obj.parent_->children_, &obj);
        obj.parent_ = nullptr;
    } else {
        removeRoot(obj);
    }
    std::unique_ptr<SceneObject> owned = release(obj);
    owned.reset();
}

void Scene::transferRoot(SceneObject& root, Scene& destination) {
    if (&destination == this || root.parent_) return;
    removeRoot(root);
    // Gathered parents first, before anything moves; adopt appends in that order, so the
    // destination's name and tag lists keep a parent ahead of its descendants.
    std::vector<SceneObject*> subtree;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        subtree.push_back(&o);
        for (auto* c : o.children_) collect(*c);
    };
    collect(root);
    for (auto* o : subtree) destination.adopt(release(*o));
    destination.addRoot(root);
}

void Scene::indexName(SceneObject& obj) { byName_[obj.name_].push_back(&obj); }
void Scene::unindexName(SceneObject& obj) {
    auto it = byName_.find(obj.name_);
    if (it == byName_.end()) return;
    eraseOne(it->second, &obj);
    if (it->second.empty()) byName_.erase(it);
}
void Scene::indexTag(SceneObject& obj) { byTag_[obj.tag_].push_back(&obj); }
void Scene::unindexTag(SceneObject& obj) {
    auto it = byTag_.find(obj.tag_);
    if (it == byTag_.end()) return;
    eraseOne(it->second, &obj);
    if (it->second.empty()) byTag_.erase(it);
}
void Scene::addRoot(SceneObject& obj) { roots_.push_back(&obj); }
void Scene::removeRoot(SceneObject& obj) { eraseOne(roots_, &obj); }

SceneObject* Scene::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const bool fromRoot = path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto it = byName_.find(first);
    if (it == byName_.end()) return nullptr;
    // Goes on to the next object of the same name when the rest of the path fails: with two
    // objects A, "A/B" finds B under the second if the first has none.
    for (SceneObject* candidate : it->second) {
        if (fromRoot && candidate->parent_) continue;
        if (rest.empty()) return candidate;
        if (SceneObject* hit = candidate->findChild(rest)) return hit;
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? std::vector<SceneObject*>{} : it->second;
}

void Scene::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        fn(o);
        for (auto* c : o.children_) visit(*c);
    };
    for (auto* r : roots_) visit(*r);
}

}  // namespace fl
