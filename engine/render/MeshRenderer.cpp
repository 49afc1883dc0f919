/*
 * Publishes the renderer's material fields by name to the class binder, together with a check on
 * the occlusion values, and turns the mesh name into a PrimitiveKind. The name stays text and is
 * parsed at each kind() call, so a changed mesh shows at the next call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ClassBinder.h"

namespace fl {

void MeshRenderer::bind(ClassBinder<MeshRenderer>& c) {
    c.field("mesh", &MeshRenderer::mesh);
    c.field("color", &MeshRenderer::color);
    c.field("texture", &MeshRenderer::texture);
    c.field("textureScale", &MeshRenderer::textureScale);
    c.field("textureOffset", &MeshRenderer::textureOffset);
    c.field("lit", &MeshRenderer::lit);
    c.field("transparent", &MeshRenderer::transparent);
    c.field("castShadows", &MeshRenderer::castShadows);
    c.field("roundness", &MeshRenderer::roundness);
    c.field("emission", &MeshRenderer::emission);
    c.field("gloss", &MeshRenderer::gloss);
    c.field("occlusion", &MeshRenderer::occlusion);
    c.check("occlusion", &MeshRenderer::occlusionProblem);
}
FLETCHER_COMPONENT(MeshRenderer)

bool parsePrimitive(const std::string& name, PrimitiveKind& out) {
    static const std::pair<const char*, PrimitiveKind> table[] = {
        {"box", PrimitiveKind::Box},         {"cube", PrimitiveKind::Box},
        {"sphere", PrimitiveKind::Sphere},   {"cylinder", PrimitiveKind::Cylinder},
        {"capsule", PrimitiveKind::Capsule}, {"cone", PrimitiveKind::Cone},
        {"plane", PrimitiveKind::Plane},     {"roundedBox", PrimitiveKind::RoundedBox},
    };
    for (const auto& [n, k] : table)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

std::string MeshRenderer::occlusionProblem() const {
    // The test is negated rather than written as v < 0 || v > 1 so that NaN, which fails both
    // comparisons, is reported too.
    for (float v : occlusion)
        if (!(v >= 0 && v <= 1)) return "each corner's share of light is from 0 to 1";
    return {};
}

PrimitiveKind MeshRenderer::kind() const {
    // parsePrimitive() leaves its output alone for an unknown name, so a misspelt mesh counts as a
    // box.
    PrimitiveKind k = PrimitiveKind::Box;
    parsePrimitive(mesh, k);
    return k;
}

}  // namespace fl
