#pragma once
// Builds scenes and templates from JSON files (content/scenes, content/templates).
//
// An object: {"name": "...", "tag": "...", "active": true, "position": [x,y,z],
//   "rotation": [x,y,z] (degrees), "scale": [x,y,z],
//   "components": [{"class": "Name", "enabled": true, "<field>": value, ...}],
//   "children": [ objects ]}
// or a template placed in a scene: {"template": "arr", ...same keys as overrides}.
// References to objects are paths: in a scene from the scene's roots, in a
// template from the template's root ("." is the root itself).
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/StringMap.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/LoadContext.h"

namespace fl {

class Runtime;
class Scene;
class SceneObject;

class SceneLoader {
public:
    SceneLoader(Runtime& runtime, const ContentPaths& content) : runtime_(runtime), content_(content) {}

    // Throws LoadError naming the file, the object path and the field.
    void buildScene(const std::string& name, Scene& scene);
    SceneObject& buildTemplate(const std::string& name, Scene& scene, SceneObject* parent = nullptr);
    std::vector<std::string> readBuildList();
    bool sceneExists(const std::string& name) const;

private:
    const nlohmann::json& templateJson(const std::string& name);
    nlohmann::json readJson(const std::filesystem::path& path) const;
    SceneObject& buildObject(const nlohmann::json& spec, Scene& scene, SceneObject* parent, LoadContext& ctx,
                             const std::string& file, const std::string& parentPath, int depth);
    void fillObject(const nlohmann::json& spec, SceneObject& obj, Scene& scene, LoadContext& ctx,
                    const std::string& file, const std::string& parentPath, int depth);
    void addComponents(const nlohmann::json& list, SceneObject& obj, LoadContext& ctx, const std::string& where);
    void runFixups(LoadContext& ctx);

    Runtime& runtime_;
    const ContentPaths& content_;
    StringMap<nlohmann::json> templates_;
};

}  // namespace fl
