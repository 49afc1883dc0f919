// The procedural meshes at every detail level: inside their unit bounds,
// unit normals, triangles wound outward (the renderer culls back faces),
// and coarser levels with fewer triangles.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

namespace fl::render {
namespace {

struct KindCase {
    const char* name;
    PrimitiveKind kind;
    Vec3 half;  // half extents
};

class PrimitiveMesh : public ::testing::TestWithParam<KindCase> {};

TEST_P(PrimitiveMesh, EveryDetailIsBoundedAndWoundOutward) {
    const KindCase& c = GetParam();
    size_t previous = SIZE_MAX;
    for (int detail = 0; detail < kDetailLevels; ++detail) {
        SCOPED_TRACE("detail " + std::to_string(detail));
        const MeshData m = makePrimitive(c.kind, 0.2f, detail);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], -c.half[a], 1e-3f) << "axis " << a;
            EXPECT_NEAR(hi[a], c.half[a], 1e-3f) << "axis " << a;
        }
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &d = m.vertices[m.indices[i + 2]];
            const Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(n) < 1e-9f) continue;  // a pole's sliver
            const Vec3 smooth = a.normal + b.normal + d.normal;
            inward += glm::dot(n, smooth) <= 0;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_LE(m.indices.size(), previous);
        previous = m.indices.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveMesh,
                         ::testing::Values(KindCase{"Box", PrimitiveKind::Box, {0.5f, 0.5f, 0.5f}},
                                           KindCase{"Sphere", PrimitiveKind::Sphere, {0.5f, 0.5f, 0.5f}},
                                           KindCase{"Cylinder", PrimitiveKind::Cylinder, {0.5f, 0.5f, 0.5f}},
                                           KindCase{"Capsule", PrimitiveKind::Capsule, {0.5f, 1.0f, 0.5f}},
                                           KindCase{"Cone", PrimitiveKind::Cone, {0.5f, 0.5f, 0.5f}},
                                           KindCase{"RoundedBox", PrimitiveKind::RoundedBox, {0.5f, 0.5f, 0.5f}},
                                           KindCase{"Plane", PrimitiveKind::Plane, {0.5f, 0.0f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, RoundShapesGetCoarserWithDetail) {
    for (PrimitiveKind k : {PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder,
                            PrimitiveKind::RoundedBox}) {
        EXPECT_LT(makePrimitive(k, 0.2f, kDetailLevels - 1).indices.size() * 2, makePrimitive(k, 0.2f, 0).indices.size())
            << static_cast<int>(k);
    }
}

// Each round thing gets the coarsest level whose outline keeps within about
// a pixel of the true shape: no finer (triangles for nothing), no coarser.
TEST(PrimitiveMesh, DetailIsTheCoarsestWhoseOutlineKeepsWithinAPixel) {
    for (float px : {0.5f, 4.0f, 14.0f, 16.0f, 30.0f, 40.0f, 59.0f, 61.0f, 100.0f, 140.0f, 400.0f, 3000.0f}) {
        SCOPED_TRACE(testing::Message() << px << " px");
        const int d = detailForPixels(PrimitiveKind::Sphere, px);
        ASSERT_GE(d, 0);
        ASSERT_LT(d, kDetailLevels);
        if (d > 0) {
            EXPECT_LE(outlineError(d, px), 1.15f);
        }
        if (d < kDetailLevels - 1) {
            EXPECT_GT(outlineError(d + 1, px), 1.15f);
        }
        EXPECT_EQ(detailForPixels(PrimitiveKind::Capsule, px), d);
        EXPECT_EQ(detailForPixels(PrimitiveKind::Box, px), 0);
        EXPECT_EQ(detailForPixels(PrimitiveKind::Plane, px), 0);
    }
    // Eight sides for a small ball, the full 32 only for a big one.
    EXPECT_EQ(roundSegments(detailForPixels(PrimitiveKind::Sphere, 10)), 8);
    EXPECT_EQ(roundSegments(detailForPixels(PrimitiveKind::Sphere, 200)), 32);
    // The sides at each level are what the mesh is built with.
    for (int d = 0; d < kDetailLevels; ++d) {
        const MeshData m = makePrimitive(PrimitiveKind::Cylinder, 0.2f, d);
        // A cylinder: a side of two triangles a segment and two caps of one a segment.
        EXPECT_EQ(m.indices.size() / 3, static_cast<size_t>(4 * roundSegments(d))) << d;
    }
}

}  // namespace
}  // namespace fl::render
