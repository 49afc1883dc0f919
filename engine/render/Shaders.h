#pragma once
// The renderer's shaders. Each is written once for both GLSL 3.30 core and
// GLSL ES 3.00: the version line is put in front when it is compiled, and
// the bodies use only what both have (explicit attribute and output
// locations, precision qualifiers, no texture-size queries or geometry
// stages).
#include <string>

namespace fl::render::shaders {

enum class Dialect { Desktop330, ES300 };

// `defines` go between the version and the body (#define lines).
std::string withVersion(const char* body, Dialect dialect, const char* defines = "");

// Defined for the variants of the mesh fragment shaders that draw meshes
// with no texture: a texture lookup is dear on software renderers, and most
// of the scenery has none.
inline constexpr const char* kUntexturedDefine = "#define UNTEXTURED 1\n";
inline constexpr const char* kOneToOneDefine = "#define ONE_TO_ONE 1\n";  // smoothing a picture the screen's size

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;       // lit
extern const char* const kMeshUnlitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kPictureVertex;  // a texture over the viewport
extern const char* const kPictureFragment;
extern const char* const kSmoothEdgesFragment;  // the picture with its edges smoothed

}  // namespace fl::render::shaders
