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

}  // namespace
}  // namespace fl::render
