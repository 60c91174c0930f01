#pragma once

#include "platform/Math.h"

#include <array>
#include <cstdint>

namespace platform {

// A seedable random source with its own engine (xoshiro256**, seeded through splitmix64) and its own
// mapping to ranges, so that one seed gives the same run with every standard library and compiler.
class Random {
public:
    explicit Random(std::uint64_t seed);

    void Seed(std::uint64_t seed);

    std::uint64_t NextU64();
    // Uniform over [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform over [0, 1], both ends included.
    float Value();
    // Uniform over [min, max], both ends included.
    float Range(float min, float max);
    // Uniform inside the unit disc, edge included.
    Vec2 InsideUnitCircle();

    // The game's one shared source. Starts from DefaultSeed until seeded.
    static Random& Shared();
    static void SeedShared(std::uint64_t seed);

    static constexpr std::uint64_t DefaultSeed = 0x7a5c1e1;

private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace platform
