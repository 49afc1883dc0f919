#pragma once
// A loaded scene: owns its objects and keeps name and tag indexes so that
// lookups are not scans.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StringMap.h"
#include "engine/core/SceneObject.h"

namespace fl {

class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return *runtime_; }

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);

    // By exact name; a path "A/B" finds child B of an object named A, and a
    // leading "/" requires A to be a root. Earliest created wins.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // Depth-first in scene order.
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;

    // Moves a root object (and its subtree) into another scene.
    void transferRoot(SceneObject& root, Scene& destination);

private:
    friend class SceneObject;
    friend class Runtime;
    friend class SceneLoader;
    void destroyObjectNow(SceneObject& obj);
    void indexName(SceneObject& obj);
    void unindexName(SceneObject& obj);
    void indexTag(SceneObject& obj);
    void unindexTag(SceneObject& obj);
    void addRoot(SceneObject& obj);
    void removeRoot(SceneObject& obj);
    void adopt(std::unique_ptr<SceneObject> obj);
    std::unique_ptr<SceneObject> release(SceneObject& obj);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    StringMap<std::vector<SceneObject*>> byName_;
    StringMap<std::vector<SceneObject*>> byTag_;
};

}  // namespace fl
