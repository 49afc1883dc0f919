/*
 * Builds a JSON snapshot of the running game and writes it to a file. writeDump calls makeDump,
 * which gathers time, run state, saved values, scene contents, GUI labels and logged events.
 * describeScene appends to the same three arrays for the loaded scene and then for the persistent
 * one. The helpers before it project points and boxes through the main camera and give null where
 * there is nothing to show, so a reader must expect null in the screen fields.
 */
#include "app/Dump.h"
#include "engine/core/NumberText.h"

#include "engine/core/EnumNames.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/camera/Camera.h"
#include "engine/core/AtomicWrite.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl::app {

namespace {
// Floats as their shortest decimal form (0.9, not 0.8999999761581421).
double tidy(float f) {
    // Goes through text and back: parsing the short decimal as a double avoids the extra digits
    // that widening the float would show. If the parse gives no value, the float is widened as it
    // is.
    return parseNumber(shortestText(f)).value_or(f);
}
nlohmann::json vec(const Vec3& v) { return {tidy(v.x), tidy(v.y), tidy(v.z)}; }
nlohmann::json vec(const Vec4& v) { return {tidy(v.x), tidy(v.y), tidy(v.z), tidy(v.w)}; }

// Where the main camera shows a world point: pixels from the bottom-left
// corner and depth; null behind the camera or without one.
nlohmann::json onScreen(const Camera* cam, const Vec3& p, int w, int h) {
    if (!cam) return nullptr;
    const Vec3 s = cam->worldToScreenPoint(p, w, h);
    // Written as a negation so that a NaN depth gives null too, as a depth of exactly 0 does.
    if (!(s.z > 0)) return nullptr;
    return vec(s);
}

// The pixel rectangle [x0, y0, x1, y1] the main camera shows a box in (its
// centre and half sizes in the object's space); null with a corner behind
// the camera.
nlohmann::json boxOnScreen(const Camera& cam, const SceneObject& o, const Vec3& centre, const Vec3& half, int w, int h) {
    const Mat4 toWorld = o.localToWorld();
    // The bounds start inside out, so the first projected corner sets all four of them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number pick the sign on x, y and z: corner 5 (binary 101)
        // is +x, -y, +z.
        const Vec3 local = centre + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                         corner & 4 ? half.z : -half.z);
        const Vec3 s = cam.worldToScreenPoint(Vec3(toWorld * Vec4(local, 1)), w, h);
        // One such corner drops the whole box, since a point behind the camera has no usable pixel
        // position to take a minimum or maximum of.
        if (!(s.z > 0)) return nullptr;
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {tidy(x0), tidy(y0), tidy(x1), tidy(y1)};
}

// The object's collider on screen (the box, or the box around a round
// shape); null without one.
nlohmann::json colliderOnScreen(const Camera* cam, const SceneObject& o, int w, int h) {
    const Collider* c = o.getComponent<Collider>();
    if (!cam || !c || !c->isActiveAndEnabled()) return nullptr;
    // Half sizes are measured from the centre: a box of size 2 reaches 1 each way. A capsule
    // stands along y, so radius 0.5 and height 2 give 0.5, 1, 0.5.
    Vec3 half = c->size * 0.5f;
    if (c->shape == ColliderShape::Sphere) half = Vec3(c->radius);
    if (c->shape == ColliderShape::Capsule) half = Vec3(c->radius, c->height / 2, c->radius);
    return boxOnScreen(*cam, o, c->center, half, w, h);
}

// The object's own drawn mesh on screen: the box its primitive fits (the
// unit cube; a capsule is two tall); null when none is drawn.
nlohmann::json meshOnScreen(const Camera* cam, const SceneObject& o, int w, int h) {
    if (!cam) return nullptr;
    // The first visible renderer decides the answer; later ones are not looked at.
    for (const auto* mr : o.getComponents<MeshRenderer>()) {
        if (!mr->visible()) continue;
        PrimitiveKind kind = PrimitiveKind::Box;
        parsePrimitive(mr->mesh, kind);
        return boxOnScreen(*cam, o, Vec3(0), Vec3(0.5f, kind == PrimitiveKind::Capsule ? 1.0f : 0.5f, 0.5f), w, h);
    }
    return nullptr;
}

// A renderer of the object's own draws it (not one of its children's).
bool drawn(const SceneObject& o) {
    for (const auto* mr : o.getComponents<MeshRenderer>())
        if (mr->visible()) return true;
    // Particles count as drawn here but have no box in meshOnScreen, so an object can be visible
    // with a null meshScreen.
    for (const auto* ps : o.getComponents<ParticleSystem>())
        if (ps->isActiveAndEnabled()) return true;
    return false;
}

void describeScene(const Scene& scene, const Camera* cam, nlohmann::json& objects, nlohmann::json& images,
                   nlohmann::json& texts, int w, int h) {
    scene.forEachObject([&](SceneObject& o) {
        objects.push_back({{"path", o.path()},
                           {"name", o.name()},
                           {"tag", o.tag()},
                           {"active", o.activeInHierarchy()},
                           {"position", vec(o.position())},
                           {"rotation", vec(o.eulerAngles())},
                           {"visible", drawn(o)},
                           {"screen", onScreen(cam, o.position(), w, h)},
                           {"colliderScreen", colliderOnScreen(cam, o, w, h)},
                           {"meshScreen", meshOnScreen(cam, o, w, h)}});
        for (auto* img : o.getComponents<ScreenImage>()) {
            // The rectangle is worked out for this screen size, while position below is the
            // component's own field.
            const Rect r = img->screenRect(w, h);
            images.push_back({{"name", o.name()},
                              {"path", o.path()},
                              {"active", img->visible()},
                              {"rect", {tidy(r.x), tidy(r.y), tidy(r.width), tidy(r.height)}},
                              {"position", vec(img->position)},
                              {"color", vec(img->color)},
                              {"texture", img->texture}});
        }
        for (auto* t : o.getComponents<ScreenText>())
            texts.push_back({{"name", o.name()},
                             {"active", t->visible()},
                             {"text", t->text},
                             {"fontSize", t->fontSize},
                             {"anchor", enumName(t->anchor)},
                             {"position", vec(t->position)}});
        // World texts join the same array as screen texts, but have no anchor, and their position
        // is that of the object holding them.
        for (auto* t : o.getComponents<WorldText>())
            texts.push_back({{"name", o.name()},
                             {"active", t->visible()},
                             {"text", t->text},
                             {"fontSize", t->fontSize},
                             {"position", vec(o.position())}});
    });
}
}  // namespace

nlohmann::json makeDump(Runtime& rt) {
    nlohmann::json d;
    d["frame"] = rt.time().frameCount;
    d["time"] = rt.time().time;
    d["timeScale"] = tidy(rt.time().timeScale);
    d["scene"] = rt.loadedSceneName();
    d["screen"] = {rt.screenWidth(), rt.screenHeight()};
    d["state"] = RunStateRegistry::instance().dump(rt.runState());

    // Made an object at once, so that an empty store is written as {} and not null.
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [key, value] : rt.store().all()) {
        // A stored value is either an int32 or a string; std::get would throw on a third type, so
        // a new one needs its own branch here.
        if (const auto* i = std::get_if<int32_t>(&value)) saved[key] = *i;
        else saved[key] = std::get<std::string>(value);
    }
    d["saved"] = saved;

    // Explicit arrays, so that a list with no entries is written as [] and not null.
    nlohmann::json objects = nlohmann::json::array(), images = nlohmann::json::array(),
                   texts = nlohmann::json::array();
    const Camera* cam = Camera::main(rt);
    // With no scene loaded, only the persistent objects are listed. Otherwise they follow the
    // scene's own.
    if (rt.scene()) describeScene(*rt.scene(), cam, objects, images, texts, rt.screenWidth(), rt.screenHeight());
    describeScene(rt.persistentScene(), cam, objects, images, texts, rt.screenWidth(), rt.screenHeight());
    d["objects"] = objects;
    d["images"] = images;
    d["texts"] = texts;

    // The GUI labels of the last frame, as a player sees them: bottom-left origin.
    nlohmann::json labels = nlohmann::json::array();
    if (const auto* layer = rt.subsystem<GuiLayer>())
        for (const GuiLabel& l : layer->gui().labels()) {
            // Label rectangles measure y down from the top. On a screen 720 high, a label at y 10
            // with height 30 has its bottom edge at 680.
            const float bottom = static_cast<float>(rt.screenHeight()) - l.rect.y - l.rect.height;
            labels.push_back({{"text", l.text},
                              {"rect", {tidy(l.rect.x), tidy(bottom), tidy(l.rect.width), tidy(l.rect.height)}},
                              {"fontSize", l.style.fontSize}});
        }
    d["labels"] = labels;

    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : rt.events().events()) {
        nlohmann::json j = {{"frame", e.frame}, {"kind", e.kind}, {"name", e.name}};
        // These keys are written only when set, so a missing key means the event carried no such
        // value.
        if (e.value) j["value"] = *e.value;
        if (e.arg) j["arg"] = *e.arg;
        events.push_back(j);
    }
    d["events"] = events;
    return d;
}

bool writeDump(Runtime& rt, const std::string& path) {
    // The whole text is made before the file is touched; 1 is the indent per level.
    const std::string text = makeDump(rt).dump(1) + '\n';
    std::string why;
    const bool written = writeTextAtomically(path, text, Existing::Replace, &why);
    // The caller decides what a failure means: run ends with status 1 when the --dump file fails,
    // while a dump asked for by a script only logs it and the loop goes on.
    if (!written) log::error("dump: cannot write ", path, " (", why, ")");
    return written;
}

}  // namespace fl::app
