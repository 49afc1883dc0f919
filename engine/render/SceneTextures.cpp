/*
 * Walks the scene's object trees depth first, gathers the distinct texture names of their meshes
 * and screen images, then has readNamedTextures read the whole list in one call.
 */
#include "engine/render/SceneTextures.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ScreenImage.h"

namespace fl::render {

std::map<std::string, TextureImage> readShownTextures(const Scene& scene, const ContentPaths& content) {
    std::vector<std::string> names;
    auto wanted = [&names](const std::string& name) {
        // Many objects can share a texture, so a name is listed once, in the order first met: a,
        // b, a gives a, b.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    // As the renderer walks a frame: inactive branches are not looked into.
    auto walk = [&](auto& self, const SceneObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get())) wanted(m->texture);
            else if (const auto* im = dynamic_cast<const ScreenImage*>(c.get())) wanted(im->texture);
        }
        // The lambda is handed to itself because one declared with auto cannot name itself in its
        // own body.
        for (const SceneObject* child : o.children()) self(self, *child);
    };
    for (const SceneObject* root : scene.roots()) walk(walk, *root);

    return readNamedTextures(names, content);
}

}  // namespace fl::render
