#pragma once
// Vertex data of the procedural primitives (see MeshRenderer for their
// sizes). Triangles wind counter-clockwise seen from outside, with the
// cross product of their edges along the outward normal.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace fl::render {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// Detail 0 is the full mesh; each higher level has fewer segments, for
// things that cover few pixels.
constexpr int kDetailLevels = 4;
MeshData makePrimitive(PrimitiveKind kind, float roundness = 0.15f, int detail = 0);

}  // namespace fl::render
