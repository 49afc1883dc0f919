#pragma once
// A named, taggable node of a scene: transform, hierarchy, active flag and
// components. Owned by its scene; found through the scene's indexes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassInfoOf.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fl {

class Scene;

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);

    // Active flags. Deactivating hides the subtree from every hook.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyPending() const { return destroyPending_; }

    // Transform. Local values are relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    // Both at once, working out the parent's inverse once (physics write-back).
    void setWorldPose(const Vec3& position, const Quat& rotation);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    Mat4 localToWorld() const;
    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;
    // Turns the object so that its forward axis points at the target.
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);
    // Increments whenever this object's or an ancestor's transform changes
    // (lets physics and rendering skip unmoved objects).
    uint64_t transformVersion() const;

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Moves the object under a new parent (nullptr: a root of its scene).
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    // Direct child by name, or a relative path "a/b".
    SceneObject* findChild(std::string_view nameOrPath) const;
    int siblingIndex() const;
    std::string path() const;  // "/Root/Child"
    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* getComponentInChildren() const;
    template <class T> T& addComponent();
    Component& addComponent(std::unique_ptr<Component> component, const ClassInfo& info);
    Component* getComponent(std::string_view className) const;

    // Calls the operation on every component that has it; returns how many did.
    int sendMessage(std::string_view op);

private:
    friend class Scene;
    friend class Runtime;
    void propagateActive(bool parentActive);
    void markTransformChanged();
    void refreshWorld() const;
    const Mat4& worldToLocal() const;  // the inverse of the world transform

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // A stamp from one counter shared by all objects, new at every change:
    // the newest stamp along the parent chain identifies the world transform.
    uint64_t transformVersion_ = 1;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    size_t ownerIndex_ = 0;  // position in the scene's object list
    // The world transform as of `worldVersion_` (0: never worked out); last,
    // away from the fields every frame reads.
    mutable uint64_t worldVersion_ = 0;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    // The inverse of `world_` as of `inverseVersion_`: children placed in
    // world space (bones, ragdoll parts) all divide by it in one frame.
    mutable uint64_t inverseVersion_ = 0;
    mutable Mat4 worldInverse_{1.0f};
};

template <class T> T* Component::getComponent() const { return object_->getComponent<T>(); }

template <class T> T* SceneObject::getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T> T& SceneObject::addComponent() {
    return static_cast<T&>(addComponent(std::make_unique<T>(), classInfoOf<T>()));
}

}  // namespace fl
