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

    // The engine's whole state, to save a source and resume it exactly where it was. A state of
    // all zeros is the one the engine cannot leave: SetState refuses it.
    using State = std::array<std::uint64_t, 4>;
    const State& GetState() const { return state_; }
    bool SetState(const State& state);
    // What is only looked at (a shake, a made-up number on a banner) draws from this source, never
    // from the game's, so that how often it draws changes nothing of a run.
    static Random& Looks();

    // What the game seeds its source with unless told otherwise.
    static constexpr std::uint64_t DefaultSeed = 0x7a5c1e1;

private:
    State state_{};
};

}  // namespace platform
