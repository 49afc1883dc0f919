/*
 * Turns scene and template JSON into objects, checking keys as it goes and throwing LoadError with
 * the place of the mistake. buildObject makes one object, fresh or through buildTemplate;
 * fillObject then applies the keys and recurses into the children, and addComponents creates or
 * overrides components. Field readers may leave fix-ups in the LoadContext, which run once the
 * whole scene or template exists, so a reference may name an object further down the file. Each
 * template build has its own context, whose paths start at its root; the keys of a placement use
 * the context of the file that places it.
 */
#include "engine/core/SceneLoader.h"


#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace fl {

namespace {
constexpr int kMaxTemplateDepth = 16;

// Null means the key is absent; a key holding JSON null still gives a pointer, so callers check
// the type themselves.
const nlohmann::json* member(const nlohmann::json& spec, const char* key) {
    auto it = spec.find(key);
    return it == spec.end() ? nullptr : &*it;
}

Vec3 readVec3(const nlohmann::json& j) {
    auto a = codec::numbers<3>(j, "[x, y, z]");
    return {a[0], a[1], a[2]};
}

std::string displayPath(const std::filesystem::path& p) {
    // Shorter messages: content-relative where possible.
    const std::string s = p.string();
    // The last "/content/" counts, and its leading slash is dropped: "/data/content/scenes/a.json"
    // becomes "content/scenes/a.json".
    const auto pos = s.rfind("/content/");
    return pos == std::string::npos ? s : s.substr(pos + 1);
}
}  // namespace

nlohmann::json SceneLoader::readJson(const std::filesystem::path& path) const {
    return readJsonFile(path, displayPath(path));
}

bool SceneLoader::sceneExists(const std::string& name) const {
    return content_.find("scenes", name, ".json").has_value();
}

std::vector<std::string> SceneLoader::readBuildList() {
    auto path = content_.find("scenes", "build", ".json");
    if (!path) throw LoadError("content/scenes/build.json: missing");
    const nlohmann::json j = readJson(*path);
    const std::string file = displayPath(*path);
    const nlohmann::json* scenes = j.is_object() ? member(j, "scenes") : nullptr;
    if (!scenes || !scenes->is_array()) throw LoadError(file + ": field \"scenes\": expected a list of scene names");
    std::vector<std::string> out;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const auto& s = (*scenes)[i];
        if (!s.is_string() || !ContentPaths::isSafeName(s.get<std::string>()))
            throw LoadError(file + ": field \"scenes[" + std::to_string(i) + "]\": expected a scene name");
        out.push_back(s.get<std::string>());
    }
    return out;
}

void SceneLoader::buildScene(const std::string& name, Scene& scene) {
    auto path = content_.find("scenes", name, ".json");
    if (!path) throw LoadError("scene \"" + name + "\": no such scene file in content/scenes");
    const nlohmann::json j = readJson(*path);
    const std::string file = displayPath(*path);
    if (!j.is_object()) throw LoadError(file + ": expected an object with \"objects\"");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment")
            throw LoadError(file + ": unknown field \"" + it.key() + "\"");
    const nlohmann::json* objects = member(j, "objects");
    if (!objects || !objects->is_array()) throw LoadError(file + ": field \"objects\": expected a list");

    LoadContext ctx;
    // Searches by Scene::find, so a path without a leading "/" may also start at an object below
    // the roots.
    ctx.resolve = [&scene](std::string_view p) { return scene.find(p); };
    for (const auto& spec : *objects) buildObject(spec, scene, nullptr, ctx, file, "", 0);
    // Runs after the last object is made, so that references may point forward. If it throws, the
    // objects stay in the scene for its owner to discard.
    runFixups(ctx);
}

const nlohmann::json& SceneLoader::templateJson(const std::string& name) {
    // Each file is parsed once and then served from the cache; a file that fails to load is not
    // cached and is read again next time.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    auto path = content_.find("templates", name, ".json");
    if (!path) throw LoadError("template \"" + name + "\": no such file in content/templates");
    nlohmann::json j = readJson(*path);
    if (!j.is_object()) throw LoadError(displayPath(*path) + ": expected one object");
    // Stored under a key that buildObject accepts, so that buildTemplate can name the file in
    // errors even when the JSON comes from the cache.
    j["__file"] = displayPath(*path);
    return templates_.emplace(name, std::move(j)).first->second;
}

SceneObject& SceneLoader::buildTemplate(const std::string& name, Scene& scene, SceneObject* parent) {
    if (!ContentPaths::isSafeName(name)) throw LoadError("template \"" + name + "\": not a content name");
    // The reference is held while nested templates are added to the cache, so templates_ must keep
    // its elements in place when it grows.
    const nlohmann::json& j = templateJson(name);
    const std::string file = j["__file"].get<std::string>();
    LoadContext ctx;
    SceneObject* root = nullptr;
    // Captures root by reference because the object does not exist yet: root is assigned when
    // buildObject returns, before the fix-ups run, and until then lookups give nullptr.
    ctx.resolve = [&root](std::string_view p) -> SceneObject* {
        if (!root) return nullptr;
        if (p == ".") return root;
        return root->findChild(p);
    };
    root = &buildObject(j, scene, parent, ctx, file, "", 1);
    try {
        runFixups(ctx);
    } catch (...) {
        // A root that has a parent is left to the enclosing build, whose own parentless root takes
        // it along when destroyed.
        if (!parent) runtime_.destroyNow(*root);
        throw;
    }
    return *root;
}

void SceneLoader::runFixups(LoadContext& ctx) {
    // Fix-ups may add none of their own; run in order.
    for (auto& fix : ctx.fixups) fix();
    ctx.fixups.clear();
}

SceneObject& SceneLoader::buildObject(const nlohmann::json& spec, Scene& scene, SceneObject* parent, LoadContext& ctx,
                                      const std::string& file, const std::string& parentPath, int depth) {
    if (!spec.is_object()) throw LoadError(file + ": " + (parentPath.empty() ? "/" : parentPath) +
                                           ": expected an object, found " + briefJson(spec));
    const nlohmann::json* nameJ = member(spec, "name");
    const nlohmann::json* templateJ = member(spec, "template");
    if (nameJ && !nameJ->is_string()) throw LoadError(file + ": " + parentPath + "/?: field \"name\": expected a text");
    std::string name = nameJ ? nameJ->get<std::string>() : std::string();
    // Serves in messages until the object exists: a child of Door without a name of its own shows
    // as "/Door/?".
    const std::string provisional = parentPath + "/" + (name.empty() ? "?" : name);

    for (auto it = spec.begin(); it != spec.end(); ++it) {
        static const char* known[] = {"name", "tag", "active", "position", "rotation", "scale",
                                      "components", "children", "template", "comment", "__file"};
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) throw LoadError(file + ": " + provisional + ": unknown field \"" + it.key() + "\"");
    }

    SceneObject* objPtr = nullptr;
    if (templateJ) {
        if (!templateJ->is_string()) throw LoadError(file + ": " + provisional + ": field \"template\": expected a name");
        if (depth > kMaxTemplateDepth)
            throw LoadError(file + ": " + provisional + ": templates nest too deep (a template containing itself?)");
        // Kept apart from the try around fillObject: when this fails, buildTemplate has already
        // destroyed a parentless root and objPtr is still unset. The catch puts the placing file
        // and path in front of the template's own message.
        try {
            objPtr = &buildTemplate(templateJ->get<std::string>(), scene, parent);
        } catch (const LoadError& e) {
            throw LoadError(file + ": " + provisional + ": " + e.what());
        }
        if (!name.empty()) objPtr->setName(name);
    } else {
        if (name.empty()) throw LoadError(file + ": " + provisional + ": field \"name\": missing");
        objPtr = &scene.createObject(name, parent);
    }
    SceneObject& obj = *objPtr;
    try {
        // For a placed template this is a second pass over a finished object: keys present here
        // replace the template's values, absent ones leave them, and children are added beside the
        // template's own.
        fillObject(spec, obj, scene, ctx, file, parentPath, depth);
    } catch (...) {
        // A broken tree leaves nothing behind; the caller's root goes with it.
        if (!parent) runtime_.destroyNow(obj);
        throw;
    }
    return obj;
}

void SceneLoader::fillObject(const nlohmann::json& spec, SceneObject& obj, Scene& scene, LoadContext& ctx,
                             const std::string& file, const std::string& parentPath, int depth) {
    const std::string objPath = parentPath + "/" + obj.name();
    auto where = [&](const char* field) { return file + ": " + objPath + ": field \"" + field + "\": "; };

    // The catch adds file, path and field to the codec's message; a try block for each key tells
    // it which field failed.
    try {
        if (auto* t = member(spec, "tag")) {
            if (!t->is_string()) codec::fail("a text", *t);
            obj.setTag(t->get<std::string>());
        }
    } catch (const LoadError& e) { throw LoadError(where("tag") + e.what()); }
    try {
        if (auto* p = member(spec, "position")) obj.setLocalPosition(readVec3(*p));
    } catch (const LoadError& e) { throw LoadError(where("position") + e.what()); }
    try {
        if (auto* r = member(spec, "rotation")) obj.setLocalEulerAngles(readVec3(*r));
    } catch (const LoadError& e) { throw LoadError(where("rotation") + e.what()); }
    try {
        if (auto* s = member(spec, "scale")) obj.setLocalScale(readVec3(*s));
    } catch (const LoadError& e) { throw LoadError(where("scale") + e.what()); }
    try {
        // Set ahead of components and children, so that components join an object whose own state
        // is settled and a child created under an inactive object starts inactive.
        if (auto* a = member(spec, "active")) {
            if (!a->is_boolean()) codec::fail("true or false", *a);
            obj.setActive(a->get<bool>());
        }
    } catch (const LoadError& e) { throw LoadError(where("active") + e.what()); }

    if (auto* comps = member(spec, "components")) {
        if (!comps->is_array()) throw LoadError(where("components") + "expected a list");
        addComponents(*comps, obj, ctx, file + ": " + objPath);
    }
    if (auto* children = member(spec, "children")) {
        if (!children->is_array()) throw LoadError(where("children") + "expected a list");
        for (const auto& child : *children) buildObject(child, scene, &obj, ctx, file, objPath, depth);
    }
}

void SceneLoader::addComponents(const nlohmann::json& list, SceneObject& obj, LoadContext& ctx,
                                const std::string& where) {
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& spec = list[i];
        const std::string at = where + ": components[" + std::to_string(i) + "]";
        if (!spec.is_object()) throw LoadError(at + ": expected an object with \"class\"");
        const nlohmann::json* cls = member(spec, "class");
        if (!cls || !cls->is_string()) throw LoadError(at + ": field \"class\": missing");
        const std::string className = cls->get<std::string>();
        const ClassInfo* info = ClassRegistry::instance().find(className);
        if (!info) throw LoadError(where + ": unknown component class \"" + className + "\"");
        // "override": true sets fields of the component the object already has
        // (a template placement adjusting its template), instead of adding one.
        const nlohmann::json* overrideJ = member(spec, "override");
        if (overrideJ && !overrideJ->is_boolean())
            throw LoadError(where + ": " + className + ": field \"override\": expected true or false");
        std::unique_ptr<Component> component;
        Component* existing = nullptr;
        if (overrideJ && overrideJ->get<bool>()) {
            // Finds the first component of that class, so a second one of the same class cannot be
            // reached by an override.
            existing = obj.getComponent(className);
            if (!existing) throw LoadError(where + ": " + className + ": override: the object has no " + className);
        } else {
            // Not attached until its fields are set: if one of them throws, the unique_ptr frees
            // the component and the object has never held it.
            component = info->create();
        }
        Component& c = existing ? *existing : *component;
        const std::string cwhere = where + ": " + className;
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            const std::string& key = it.key();
            if (key == "class" || key == "comment" || key == "override") continue;
            if (key == "enabled") {
                if (!it->is_boolean()) throw LoadError(cwhere + ": field \"enabled\": expected true or false");
                c.setEnabled(it->get<bool>());
                continue;
            }
            auto f = info->fields.find(key);
            if (f == info->fields.end()) throw LoadError(cwhere + ": unknown field \"" + key + "\"");
            // Marks where this field's fix-ups begin: with 3 queued before the read and 5 after
            // it, the loop below wraps entries 3 and 4 and leaves 0 to 2 alone.
            const size_t before = ctx.fixups.size();
            try {
                f->second.read(c, *it, ctx);
            } catch (const LoadError& e) {
                throw LoadError(cwhere + ": field \"" + key + "\": " + e.what());
            }
            // Reference fix-ups run later; keep this field's place for their errors.
            const std::string fieldWhere = cwhere + ": field \"" + key + "\": ";
            for (size_t k = before; k < ctx.fixups.size(); ++k) {
                // Wrapped in its own slot, so the running order stays. The closure owns both the
                // fix-up and the text, because these locals are gone when runFixups calls it.
                auto inner = std::move(ctx.fixups[k]);
                ctx.fixups[k] = [inner = std::move(inner), fieldWhere] {
                    try {
                        inner();
                    } catch (const LoadError& e) {
                        throw LoadError(fieldWhere + e.what());
                    }
                };
            }
        }
        // Null for an override, whose component is already on the object. Moving the unique_ptr
        // does not move the component, so addresses taken while reading fields still hold.
        if (component) obj.addComponent(std::move(component), *info);
    }
}

}  // namespace fl
