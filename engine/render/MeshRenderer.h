#pragma once
// A procedural primitive drawn at its object's transform, with its material.
// Primitives fit the unit cube around the origin (the capsule is 1 wide and
// 2 tall; the plane lies in x-z, facing +y); the object's scale sizes them.
// Models are trees of such objects in a template.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

enum class PrimitiveKind { Box, Sphere, Cylinder, Capsule, Cone, Plane, RoundedBox };

class MeshRenderer : public Component {
public:
    // "box", "sphere", "cylinder", "capsule", "cone", "plane" or "roundedBox"
    std::string mesh = "box";
    // Material: colour (alpha is used when transparent), texture by name
    // (empty: plain colour), lit by the sun and sky or unlit, transparency.
    Vec4 color{1, 1, 1, 1};
    std::string texture;
    Vec2 textureScale{1, 1};  // repeats across the surface
    Vec2 textureOffset{0, 0};  // shifts the texture (scrolling surfaces move it)
    bool lit = true;
    bool transparent = false;
    bool castShadows = true;
    float roundness = 0.15f;  // rounded box: edge radius as a fraction of the size
    Vec3 emission{0, 0, 0};   // added light, for glowing things
    float gloss = 1;          // 1 shiny highlights; 0 matte, with light wrapping round (leaves, cloth)
    // Ambient occlusion baked by the content generators at the eight corners
    // of the primitive's box (x fastest, then y, then z; 1 open, 0 shut in),
    // blended across its vertices as the light's share that reaches them.
    std::array<float, 8> occlusion{1, 1, 1, 1, 1, 1, 1, 1};

    static void bind(ClassBinder<MeshRenderer>& c);
    PrimitiveKind kind() const;
    bool visible() const { return isActiveAndEnabled(); }
    std::string occlusionProblem() const;
};

// Parses a primitive name; false for an unknown one.
bool parsePrimitive(const std::string& name, PrimitiveKind& out);

}  // namespace fl
