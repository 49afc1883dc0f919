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
constexpr int kDetailLevels = 5;
MeshData makePrimitive(PrimitiveKind kind, float roundness = 0.15f, int detail = 0);
// The sides round shapes have around their axis at a detail level.
int roundSegments(int detail);
// The coarsest level whose outline strays from the round shape by no more
// than a pixel or so (the outline of 16 sides at 60 px: 1.15 px) at this
// radius on the screen; boxes and planes have one shape, level 0.
int detailForPixels(PrimitiveKind kind, float radiusPixels);
// How far (pixels) the outline at this level strays from a circle of that radius.
float outlineError(int detail, float radiusPixels);

}  // namespace fl::render
