/*
 * Builds the vertices and indices of the primitive shapes and chooses how finely round ones are
 * cut. makePrimitive() sends boxes through cube() and round shapes through lathe() and disc(), and
 * lays the plane's grid itself. The helpers append to one MeshData, vertices first, because
 * addTriangle() reads the normals of the corners it is given. detailForPixels() turns a radius on
 * the screen into a level for makePrimitive().
 */
#include "engine/render/Primitives.h"

#include <array>

#include <algorithm>
#include <cmath>

namespace fl::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// The corners' normals decide the winding: when the edges' cross product points against their sum,
// b and c trade places. Callers may name corners in either direction, but the normals must already
// point outward.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    const Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    const Vec3 face = glm::cross(pb - pa, pc - pa);
    // Degenerate triangles (at the poles) keep whatever order they have.
    if (glm::dot(face, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// A grid over one face of the unit cube, mapped through `shape` (position
// from the cube point; the normal comes from `normalOf`).
template <class Shape>
void cubeFace(MeshData& m, const Vec3& normal, const Vec3& uAxis, const Vec3& vAxis, int n, Shape shape) {
    // The mesh may already hold other faces, so indices start after them. Faces share no vertices,
    // which lets normals and uv break at the cube's edges.
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            const Vec3 p = normal * 0.5f + uAxis * (u - 0.5f) + vAxis * (v - 0.5f);
            Vertex vert;
            shape(p, normal, vert);
            vert.uv = {u, v};
            m.vertices.push_back(vert);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint32_t a = base + j * (n + 1) + i;
            addQuad(m, a, a + 1, a + n + 2, a + n + 1);
        }
}

template <class Shape>
void cube(MeshData& m, int n, Shape shape) {
    // On each face uAxis x vAxis points into the cube, here (0,0,1) x (0,1,0) = (-1,0,0);
    // addTriangle() then turns the triangles outward.
    cubeFace(m, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, n, shape);
    cubeFace(m, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, n, shape);
    cubeFace(m, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, n, shape);
    cubeFace(m, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, n, shape);
    cubeFace(m, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, n, shape);
    cubeFace(m, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, n, shape);
}

// Rings of a surface of revolution around y: profile points (radius, y) with
// their normals in the (r, y) plane.
struct ProfilePoint {
    float r, y, nr, ny, v;
};

// Sweeps the profile round y, one ring of segments + 1 vertices per point. The last vertex repeats
// the first one's place with u = 1 instead of 0; sharing one vertex would run the texture
// backwards across the last strip.
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * s / segments;
            const float c = std::cos(a), sn = std::sin(a);
            Vertex v;
            v.position = {p.r * c, p.y, p.r * sn};
            v.normal = glm::normalize(Vec3(p.nr * c, p.ny, p.nr * sn));
            v.uv = {static_cast<float>(s) / segments, p.v};
            m.vertices.push_back(v);
        }
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = base + static_cast<uint32_t>(k) * (segments + 1) + s;
            const uint32_t b = a + segments + 1;
            // Two rings on the axis enclose no area. With just one there, each quad still gives
            // one real triangle beside an empty one.
            if (profile[k].r == 0 && profile[k + 1].r == 0) continue;
            addQuad(m, a, a + 1, b + 1, b);
        }
}

void disc(MeshData& m, float y, float radius, float ny, int segments) {
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * s / segments;
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              {0, ny, 0},
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < segments; ++s) addTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

// Both halves run upward in y, so a bottom and a top join into one profile from pole to pole.
// rings must be above zero.
std::vector<ProfilePoint> hemisphere(float yCentre, bool top, int rings, float vFrom, float vTo) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / rings;
        // top: from the equator up to the pole; bottom: from the pole up to the equator.
        const float phi = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        // The cosine of a rounded half pi can fall just below zero; the max() below puts the pole
        // exactly on the axis.
        const float r = 0.5f * std::cos(phi), y = 0.5f * std::sin(phi);
        out.push_back({std::max(0.0f, r), yCentre + y, std::cos(phi), std::sin(phi), vFrom + (vTo - vFrom) * t});
    }
    return out;
}

}  // namespace

namespace {
constexpr std::array<int, kDetailLevels> kSegmentsAt{32, 24, 16, 12, 8};  // multiples of 4: full width on both axes
constexpr float kMostOutlineError = 1.15f;
}  // namespace

int roundSegments(int detail) { return kSegmentsAt[std::clamp(detail, 0, kDetailLevels - 1)]; }

float outlineError(int detail, float radiusPixels) {
    // A polygon of n sides strays from its circle by r (1 - cos(pi / n)).
    return radiusPixels * (1.0f - std::cos(kPi / static_cast<float>(roundSegments(detail))));
}

int detailForPixels(PrimitiveKind kind, float radiusPixels) {
    if (kind == PrimitiveKind::Box || kind == PrimitiveKind::Plane) return 0;
    // Starts coarse and refines while the error is too large. At 30 px, 8 sides stray by 2.28 px
    // and 12 by 1.02 px, so level 3 is taken. Level 0 ends the search even if its error is above
    // the limit.
    int detail = kDetailLevels - 1;
    while (detail > 0 && outlineError(detail, radiusPixels) > kMostOutlineError) --detail;
    return detail;
}

MeshData makePrimitive(PrimitiveKind kind, float roundness, int detail) {
    MeshData m;
    detail = std::clamp(detail, 0, kDetailLevels - 1);
    // Round shapes lose segments as they shrink on the screen.
    const int kSegments = roundSegments(detail);
    const int rings = kSegments / 4;  // the same step up and round
    // Even counts put a vertex at the centre of each face; at roundness 0.5 that is the one point
    // of a face that reaches the bounds.
    const int roundSteps = std::array{8, 8, 4, 4, 2}[detail];  // fewer leaves the faces short of the bounds
    switch (kind) {
    case PrimitiveKind::Box:
        cube(m, 1, [](const Vec3& p, const Vec3& n, Vertex& v) {
            v.position = p;
            v.normal = n;
        });
        break;
    case PrimitiveKind::RoundedBox: {
        const float r = std::clamp(roundness, 0.01f, 0.5f);
        const float inner = 0.5f - r;
        cube(m, roundSteps, [r, inner](const Vec3& p, const Vec3&, Vertex& v) {
            // The nearest point of the inner box, from which the surface stands off by r. With r =
            // 0.15 the cube's corner (0.5, 0.5, 0.5) has its core at 0.35 on each axis and moves
            // in to about 0.437.
            const Vec3 core = glm::clamp(p, Vec3(-inner), Vec3(inner));
            Vec3 d = p - core;
            const float len = glm::length(d);
            d = len > 1e-6f ? d / len : Vec3(0, 1, 0);
            v.position = core + d * r;
            v.normal = d;
        });
        break;
    }
    case PrimitiveKind::Sphere: {
        std::vector<ProfilePoint> profile = hemisphere(0, false, rings, 0, 0.5f);
        auto top = hemisphere(0, true, rings, 0.5f, 1);
        // The top starts on the equator where the bottom ended; skipping that point avoids a band
        // of no height.
        profile.insert(profile.end(), top.begin() + 1, top.end());
        lathe(m, profile, kSegments);
        break;
    }
    case PrimitiveKind::Capsule: {
        std::vector<ProfilePoint> profile = hemisphere(-0.5f, false, rings, 0, 0.25f);
        auto top = hemisphere(0.5f, true, rings, 0.75f, 1);
        // Both equators stay here: they lie at y = -0.5 and 0.5, and the band between them is the
        // straight side.
        profile.insert(profile.end(), top.begin(), top.end());
        lathe(m, profile, kSegments);
        break;
    }
    case PrimitiveKind::Cylinder:
        lathe(m, {{0.5f, -0.5f, 1, 0, 0}, {0.5f, 0.5f, 1, 0, 1}}, kSegments);
        disc(m, 0.5f, 0.5f, 1, kSegments);
        disc(m, -0.5f, 0.5f, -1, kSegments);
        break;
    case PrimitiveKind::Cone: {
        // The side's normal leans up by the slope (radius 0.5 over height 1).
        const Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
        lathe(m, {{0.5f, -0.5f, n.x, n.y, 0}, {0.0f, 0.5f, n.x, n.y, 1}}, kSegments);
        disc(m, -0.5f, 0.5f, -1, kSegments);
        break;
    }
    case PrimitiveKind::Plane: {
        constexpr int n = 4;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
                m.vertices.push_back({{u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v}});
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const uint32_t a = j * (n + 1) + i;
                addQuad(m, a, a + 1, a + n + 2, a + n + 1);
            }
        break;
    }
    }
    return m;
}

}  // namespace fl::render
