#pragma once
// The stable 32-bit hash of a name (FNV-1a over its bytes), used for
// animation state names: the same text gives the same number on every run
// and every machine, so game code may keep hashes in fields.
//
//   const int32_t shaking = fl::anim::stringToHash("Base Layer.bowShaking");
#include <cstdint>
#include <string_view>

namespace fl::anim {

constexpr uint32_t fnv1a32(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// The same bits as a signed number, the type game fields keep.
constexpr int32_t stringToHash(std::string_view text) { return static_cast<int32_t>(fnv1a32(text)); }

}  // namespace fl::anim
