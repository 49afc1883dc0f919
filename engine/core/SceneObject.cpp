/*
 * Keeps a scene node's transform, hierarchy, active state and components in step with each other
 * and with the owning scene. Transform setters store local values and take a fresh stamp from one
 * shared counter; the cached world matrix, rotation and inverse are rebuilt on reading, when the
 * newest stamp up the parent chain differs from the one they were built for. Active state works
 * the other way: a change is pushed down the subtree at once, inside a begin/finish pair on the
 * runtime.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace fl {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

Runtime& SceneObject::runtime() const { return scene_->runtime(); }

void SceneObject::setName(std::string name) {
    // The scene's index is keyed by name, so the object leaves it under the old name before name_
    // changes.
    scene_->unindexName(*this);
    name_ = std::move(name);
    scene_->indexName(*this);
}

void SceneObject::setTag(std::string tag) {
    scene_->unindexTag(*this);
    tag_ = std::move(tag);
    scene_->indexTag(*this);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Runtime& rt = runtime();
    rt.beginActivation();
    // Under an inactive parent the result is false before and after, so only activeSelf_ changes
    // and nothing is notified.
    propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
    rt.finishActivation();
}

void SceneObject::propagateActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    // A node's state depends only on its own flag and its parent's state, so when this one keeps
    // its state the walk can stop here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    runtime().activationChanged(*this, now);
    for (auto* child : children_) child->propagateActive(now);
}

namespace {
// Objects are created with stamp 1, so the first change takes 2; a cached version of 0 matches no
// stamp.
uint64_t lastTransformStamp = 1;
}

void SceneObject::markTransformChanged() { transformVersion_ = ++lastTransformStamp; }

uint64_t SceneObject::transformVersion() const {
    // Stamps only grow and a change (a reparenting too) takes a new one, so
    // the newest stamp on the chain changes exactly when the world pose may.
    uint64_t v = transformVersion_;
    // With 7 the newest stamp so far, an object at 5 under a parent at 7 gives 7; moving the
    // object then gives 8.
    for (SceneObject* p = parent_; p; p = p->parent_) v = std::max(v, p->transformVersion_);
    return v;
}

namespace {
// Translation x rotation x scale, put together directly: the products'
// values without their multiplications by zero and one.
Mat4 composeTRS(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 m = glm::mat4_cast(q);
    // Scaling the rotation's columns applies scale before rotation: with s.x = 2, a local x of 3
    // lands 6 along the rotated x axis.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.0f);
    return m;
}

// The product of two affine transforms (bottom row 0 0 0 1), summed in the
// order a general product sums them.
Mat4 affineProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 3; ++i) r[i] = a[0] * b[i][0] + a[1] * b[i][1] + a[2] * b[i][2];
    // The bare a[3] stands for b's translation column having w = 1; the other three columns have w
    // = 0 and leave it out.
    r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return r;
}
}  // namespace

void SceneObject::refreshWorld() const {
    const uint64_t v = transformVersion();
    if (v == worldVersion_) return;
    const Mat4 local = composeTRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->refreshWorld();
        world_ = affineProduct(parent_->world_, local);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldVersion_ = v;
}

void SceneObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markTransformChanged();
}
void SceneObject::setLocalRotation(const Quat& q) {
    // Kept at unit length because composeTRS turns it straight into a matrix, where any other
    // length would distort the axes.
    localRotation_ = glm::normalize(q);
    markTransformChanged();
}
void SceneObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markTransformChanged();
}
Vec3 SceneObject::localEulerAngles() const { return toEulerDegrees(localRotation_); }
void SceneObject::setLocalEulerAngles(const Vec3& d) { setLocalRotation(eulerDegrees(d)); }

const Mat4& SceneObject::worldToLocal() const {
    refreshWorld();
    if (inverseVersion_ != worldVersion_) {
        worldInverse_ = glm::affineInverse(world_);
        inverseVersion_ = worldVersion_;
    }
    return worldInverse_;
}

Mat4 SceneObject::localToWorld() const {
    refreshWorld();
    return world_;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    parent_->refreshWorld();
    return Vec3(parent_->world_ * Vec4(localPosition_, 1.0f));
}

Quat SceneObject::rotation() const {
    if (!parent_) return localRotation_;
    refreshWorld();
    return worldRotation_;
}

// Multiplies per axis up the chain, 2 over 3 giving 6, and ignores rotations in between, so under
// a rotated, unevenly scaled parent it only approximates the matrix.
Vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void SceneObject::setPosition(const Vec3& world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    setLocalPosition(Vec3(parent_->worldToLocal() * Vec4(world, 1.0f)));
}

void SceneObject::setWorldPose(const Vec3& position, const Quat& rotation) {
    if (!parent_) {
        localPosition_ = position;
        localRotation_ = glm::normalize(rotation);
    } else {
        localPosition_ = Vec3(parent_->worldToLocal() * Vec4(position, 1.0f));
        // Reading worldRotation_ directly relies on worldToLocal() above having just refreshed the
        // parent.
        localRotation_ = glm::normalize(glm::inverse(parent_->worldRotation_) * rotation);
    }
    markTransformChanged();
}

void SceneObject::setRotation(const Quat& world) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 SceneObject::eulerAngles() const { return toEulerDegrees(rotation()); }
void SceneObject::setEulerAngles(const Vec3& d) { setRotation(eulerDegrees(d)); }
Vec3 SceneObject::forward() const { return rotation() * kForward; }
Vec3 SceneObject::up() const { return rotation() * kUp; }
Vec3 SceneObject::right() const { return rotation() * kRight; }

void SceneObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // This is a squared length: a target within about 1e-6 units gives no usable direction, and
    // the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Taken while the old parent is still linked, since all three are worked out through parent_.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent && &parent->scene() != scene_) {
        // Moving into another scene: only roots move between scenes.
        if (parent_) setParent(nullptr, keepWorldPosition);
        // The recursive call has cleared parent_, so a root is what moves, and the unlinking below
        // takes the removeRoot branch.
        scene_->transferRoot(*this, parent->scene());
    }
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        scene_->removeRoot(*this);
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else scene_->addRoot(*this);
    if (keepWorldPosition) {
        if (parent_) {
            localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(worldPos, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            const Vec3 ps = parent_->lossyScale();
            // World scale 6 under a parent of scale 2 becomes 3; an axis the parent flattens to 0
            // gets 0 instead of a division by zero.
            localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values stay: if this object's own stamp is the newest on both the
    // old and the new chain, the cached matrix would still look current.
    markTransformChanged();
    Runtime& rt = runtime();
    rt.beginActivation();
    propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
    rt.finishActivation();
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* child : children_) {
        if (child->name_ != first) continue;
        if (slash == std::string_view::npos) return child;
        // A failed descent goes on to the next sibling: with two children named A and only the
        // second holding B, "A/B" still finds it.
        if (SceneObject* hit = child->findChild(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

std::string SceneObject::path() const { return (parent_ ? parent_->path() : std::string()) + "/" + name_; }

Component& SceneObject::addComponent(std::unique_ptr<Component> component, const ClassInfo& info) {
    Component& c = *component;
    c.object_ = this;
    c.runtime_ = &runtime();
    c.info_ = &info;
    components_.push_back(std::move(component));
    // The component is linked and owned before the runtime hears of it; c survives the move
    // because the vector stores the pointer, not the object.
    runtime().componentAdded(c);
    return c;
}

Component* SceneObject::getComponent(std::string_view className) const {
    // Compares the reported class name exactly, while the template version also accepts derived
    // types through dynamic_cast.
    for (auto& c : components_)
        if (c->className() == className) return c.get();
    return nullptr;
}

// A component appended during the loop gets the message too, as the size is read again each round.
int SceneObject::sendMessage(std::string_view op) {
    int handled = 0;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->call(op)) ++handled;
    return handled;
}

}  // namespace fl
