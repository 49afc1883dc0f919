#pragma once
// Repeatable pseudo-random numbers for decoration: the same seed and index
// give the same value on every compiler and run, so scenes with scenery life
// stay deterministic under a fixed frame rate.
#include <cstdint>

namespace game::scenery {

// A value in [0, 1) from a seed and an index (a 32-bit integer hash).
inline float random01(uint32_t seed, uint32_t index) {
    uint32_t x = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

inline float randomIn(uint32_t seed, uint32_t index, float lo, float hi) {
    return lo + (hi - lo) * random01(seed, index);
}

inline constexpr float kFullTurn = 6.28318530718f;  // radians

// A phase for something that swings or circles: an angle in [0, 2 pi).
inline float randomPhase(uint32_t seed, uint32_t index) { return randomIn(seed, index, 0, kFullTurn); }

}  // namespace game::scenery
