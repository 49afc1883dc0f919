#include "engine/render/Shaders.h"

namespace fl::render::shaders {

std::string withVersion(const char* body, Dialect dialect, const char* defines) {
    std::string out = dialect == Dialect::ES300 ? "#version 300 es\n" : "#version 330 core\n";
    out += "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    out += defines;
    out += body;
    return out;
}

// Per instance: the model matrix (columns), the normal matrix (columns), the
// colour, emission + lit flag, texture repeat.
//
// Shared inputs: software GL (llvmpipe) builds a program's triangle set-up
// code for the exact set of inputs its fragment shader reads, a few
// milliseconds of the first frame for each new set. So the unlit programs
// read every output of this shader, whole, as the lit textured one does:
// what they do not need they add times uNothing, a uniform never set and so
// 0 (GL starts uniforms at 0), which no compiler can fold away. The plain
// lit program reads the texture coordinates that way too: two more inputs
// on the pixels it shades cost frames less than the measure shows (within
// the noise at 720p and 1080p), and the build 4 to 5 ms of every start.
const char* const kMeshVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmissionLit;
layout(location = 12) in vec4 iUVTransform;  // scale, offset
layout(location = 13) in vec4 iOcclusionNear;  // baked light share at the box's z = -0.5 corners
layout(location = 14) in vec4 iOcclusionFar;   // and at its z = 0.5 corners

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
flat out vec4 vColor;
flat out vec4 vEmissionLit;
out vec4 vShadow;
out float vOcclusion;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vWorld = world.xyz;
    vNormal = n;
    vUV = aUV * iUVTransform.xy + iUVTransform.zw;
    vColor = iColor;
    vEmissionLit = iEmissionLit;
    // The corners' values blended across the box (x fastest, then y).
    vec3 t = aPosition + 0.5;
    vec4 alongZ = mix(iOcclusionNear, iOcclusionFar, t.z);
    vec2 alongY = mix(alongZ.xy, alongZ.zw, t.y);
    vOcclusion = clamp(mix(alongY.x, alongY.y, t.x), 0.0, 1.0);
    // Normal offset keeps lit faces from shadowing themselves.
    vShadow = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)GLSL";

const char* const kMeshFragment = R"GLSL(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
flat in vec4 vColor;
flat in vec4 vEmissionLit;
in vec4 vShadow;
in float vOcclusion;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowTexel;
uniform float uShadowSoftness;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;    // colour x intensity
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uAmbient;
uniform vec2 uFog;         // start, end; end <= start: none
uniform vec3 uCameraPos;
#ifdef UNTEXTURED
uniform float uNothing;
#endif

layout(location = 0) out vec4 fragColor;

// Gamma 2 instead of 2.2: nearly the same look for a fraction of the cost
// on software renderers.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toDisplay(vec3 c) { return sqrt(c); }

// Filmic curve: keeps colours saturated in the sun without clipping.
vec3 tonemap(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

float shadowFactor() {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float r = uShadowTexel * uShadowSoftness;
    // Two taps across a diagonal, each a bilinear 2x2 comparison: a soft
    // edge for little cost (software renderers pay for every tap).
    float s = 0.5 * (texture(uShadowMap, vec3(p.xy + vec2(-0.6, -0.35) * r, p.z)) +
                     texture(uShadowMap, vec3(p.xy + vec2(0.6, 0.35) * r, p.z)));
    // Fade out towards the edge of the shadowed area.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, s, fade);
}

// Distance fog towards the horizon's colour.
vec3 fogged(vec3 color, float dist) {
    if (uFog.y <= uFog.x) return color;
    float f = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    return mix(color, uSkyHorizon, f * f * (3.0 - 2.0 * f));
}

void main() {
#ifdef UNTEXTURED
    vec4 base = vColor;
#else
    vec4 base = texture(uTexture, vUV) * vColor;
#endif
    vec3 viewVec = uCameraPos - vWorld;
    float dist = length(viewVec);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = toLinear(base.rgb);
    vec3 v = viewVec / max(dist, 1e-4);
    // Lit flag 1 to 2: 1 glossy, 2 matte (no highlight, the light wraps
    // round as it does through leaves).
    float matte = vEmissionLit.w - 1.0;
    float wrap = 0.45 * matte;
    float ndl = (dot(n, uSunDir) + wrap) / (1.0 + wrap);
    float sun = max(ndl, 0.0) * shadowFactor();
    float hemi = n.y * 0.5 + 0.5;
    vec3 ambient = mix(toLinear(uGround), toLinear(mix(uSkyHorizon, uSkyTop, 0.5)), hemi) * uAmbient;
    vec3 h = normalize(uSunDir + v);
    // Powers by multiplication: pow() is dear on software renderers.
    float nh = max(dot(n, h), 0.0);
    float nh2 = nh * nh, nh4 = nh2 * nh2, nh8 = nh4 * nh4, nh32 = nh8 * nh8 * nh8 * nh8;
    float spec = nh32 * nh8 * 0.25 * sun * (1.0 - matte);  // exponent 40
    // A little light around the rim from the sky.
    float rim0 = 1.0 - max(dot(n, v), 0.0);
    float rim = rim0 * rim0 * rim0 * 0.15 * uAmbient * vOcclusion;
    // The baked occlusion shuts out the sky's light, and a little of the
    // sun's too, so creases read in full sun.
    vec3 lin = albedo * (ambient * vOcclusion + uSunColor * sun * (0.65 + 0.35 * vOcclusion)) +
               uSunColor * spec + toLinear(uSkyHorizon) * rim + vEmissionLit.rgb;
    fragColor = vec4(fogged(toDisplay(tonemap(lin * 1.1)), dist), base.a);
#ifdef UNTEXTURED
    fragColor += uNothing * (vUV.x + vUV.y);
#endif
}
)GLSL";

// Meshes that ignore the light (clouds, glowing things): colour, texture and
// fog only. A program of their own, because software renderers run both
// sides of a branch.
const char* const kMeshUnlitFragment = R"GLSL(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
flat in vec4 vColor;
flat in vec4 vEmissionLit;
in vec4 vShadow;
in float vOcclusion;

uniform sampler2D uTexture;
uniform vec3 uSkyHorizon;
uniform vec2 uFog;         // start, end; end <= start: none
uniform vec3 uCameraPos;
uniform float uNothing;    // never set: 0 (see kMeshVertex's note on shared inputs)

layout(location = 0) out vec4 fragColor;

void main() {
#ifdef UNTEXTURED
    vec4 base = vColor;
#else
    vec4 base = texture(uTexture, vUV) * vColor;
#endif
    vec3 color = base.rgb + vEmissionLit.rgb;
    if (uFog.y > uFog.x) {
        float f = clamp((length(uCameraPos - vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        color = mix(color, uSkyHorizon, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(color, base.a);
    fragColor += uNothing * (vNormal.x + vNormal.y + vNormal.z + vEmissionLit.w + vShadow.x + vShadow.y + vShadow.z +
                             vShadow.w + vOcclusion
#ifdef UNTEXTURED
                             + vUV.x + vUV.y
#endif
                            );
}
)GLSL";

const char* const kShadowVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)GLSL";

const char* const kShadowFragment = R"GLSL(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)GLSL";

// A full-screen triangle; the direction through each pixel picks the sky's
// colour: ground below the horizon (the haze of the horizon just under it,
// where a meadow's far edge meets the sky), a gradient above, the sun's disc
// and glow.
const char* const kSkyVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;
uniform mat4 uInverseViewRotProj;  // view without translation
out vec3 vDirection;
void main() {
    // Linear in screen space, so it interpolates exactly.
    vDirection = (uInverseViewRotProj * vec4(aPosition, 1.0, 1.0)).xyz;
    // On the far plane: drawn after the opaque meshes, only where none is.
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)GLSL";

const char* const kSkyFragment = R"GLSL(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunGlow;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(up))
                           : mix(uSkyHorizon, uGround, smoothstep(0.03, 0.35, -up));
    float s = max(dot(dir, uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8 * s8 * s8;
    float disc = smoothstep(0.9994, 0.9997, s);
    vec3 sun = uSunColor * (disc * 2.0 + s32 * 0.3 + s8 * 0.12) * uSunGlow;
    color += sun * smoothstep(-0.05, 0.02, up);
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)GLSL";

// A texture over the whole viewport in one triangle: the start picture,
// and the 3D pass drawn below full resolution brought up to the window.
// Software GL would build a blit shader for a scaled copy on every start.
const char* const kPictureVertex = R"GLSL(
uniform vec2 uUVScale;   // the viewport's 0..1 to texture coordinates
uniform vec2 uUVOffset;
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vUV = (p * 0.5 + 0.5) * uUVScale + uUVOffset;
    gl_Position = vec4(p, 0.0, 1.0);
}
)GLSL";

const char* const kPictureFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUV).rgb, 1.0); }
)GLSL";

// The 3D view copied to the screen with its edges smoothed (FXAA): where
// the luma around a pixel differs, the pixel is blended along the edge's
// direction. Flat areas, most of the picture, take the centre fetch only.
const char* const kSmoothEdgesFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec2 uTexel;  // one texel of the 3D view
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
#ifdef ONE_TO_ONE
    // A texel to each pixel: the neighbours are fetched, not filtered (cheaper).
    ivec2 at = ivec2(gl_FragCoord.xy), last = textureSize(uTexture, 0) - 1;
    ivec2 low = max(at - 1, ivec2(0)), high = min(at + 1, last);
    vec3 middle = texelFetch(uTexture, at, 0).rgb;
    vec3 nw = texelFetch(uTexture, ivec2(low.x, low.y), 0).rgb;
    vec3 ne = texelFetch(uTexture, ivec2(high.x, low.y), 0).rgb;
    vec3 sw = texelFetch(uTexture, ivec2(low.x, high.y), 0).rgb;
    vec3 se = texelFetch(uTexture, ivec2(high.x, high.y), 0).rgb;
#else
    vec3 middle = texture(uTexture, vUV).rgb;
    vec3 nw = texture(uTexture, vUV + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 ne = texture(uTexture, vUV + vec2(1.0, -1.0) * uTexel).rgb;
    vec3 sw = texture(uTexture, vUV + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 se = texture(uTexture, vUV + vec2(1.0, 1.0) * uTexel).rgb;
#endif
    float lm = luma(middle), lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se);
    float lowest = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float highest = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (highest - lowest < max(0.0312, highest * 0.125)) {
        fragColor = vec4(middle, 1.0);
        return;
    }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uTexture, vUV + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(uTexture, vUV + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uTexture, vUV - dir * 0.5).rgb + texture(uTexture, vUV + dir * 0.5).rgb);
    float lf = luma(far);
    fragColor = vec4((lf < lowest || lf > highest) ? near : far, 1.0);
}
)GLSL";

// Screen images, texts, world texts and particles: textured, coloured quads
// (glyph atlases carry their coverage in red: uCoverage 1 reads it as alpha).
const char* const kSpriteVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)GLSL";

const char* const kSpriteFragment = R"GLSL(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUV);
    vec4 c = clamp(mix(t, vec4(1.0, 1.0, 1.0, t.r), uCoverage) * vColor, 0.0, 1.0);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)GLSL";

}  // namespace fl::render::shaders
