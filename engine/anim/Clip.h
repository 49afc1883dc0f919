#pragma once
// Animation clips: keyframed position, rotation and scale curves addressed by
// a child path below the animated object, plus events that send a named
// message at a time. Clips live in content/clips/<name>.json:
//
//   {
//     "length": 1.0,                 optional; default the last key's time
//     "wrap": "loop",                "once" (default), "loop" or "clamp"
//     "interpolation": "smooth",     default for the curves: "linear" (default) or "smooth"
//     "curves": [
//       {"path": "Hips/Spine", "property": "rotation", "interpolation": "linear",
//        "keys": [[0, 0, 0, 0], [0.5, 20, 0, 0]]}     [time, x, y, z]; rotations in degrees
//     ],
//     "events": [{"time": 0.5, "message": "Step"}]
//   }
//
// An empty path is the animated object itself. "smooth" eases in and out of
// every key (flat tangents); rotations turn the short way between keys.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace fl::anim {

enum class WrapMode { Once, Loop, Clamp };
enum class Interpolation { Linear, Smooth };
enum class Property { Position, Rotation, Scale };

struct Curve {
    std::string path;
    Property property = Property::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // ascending
    std::vector<Vec3> values;  // position or scale keys
    std::vector<Quat> rotations;

    Vec3 sampleVector(float t) const;
    Quat sampleRotation(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string message;
};

struct Clip {
    std::string name;
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<Curve> curves;
    std::vector<ClipEvent> events;  // by time
};

// Throws LoadError naming the file and the field.
std::shared_ptr<const Clip> parseClip(const nlohmann::json& j, const std::string& name, const std::string& file);
std::shared_ptr<const Clip> loadClipFile(const std::filesystem::path& file, const std::string& name);

// Shared helpers of the content loaders.
namespace detail {
[[noreturn]] void fail(const std::string& file, const std::string& field, const std::string& what);
}  // namespace detail

}  // namespace fl::anim
