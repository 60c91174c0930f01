#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/Random.h"

namespace platform {

// The real time of each coming frame: steady at a rate, or drawn at random within +/- a share of
// its length. The draws come from a source of their own, so uneven frames move nothing else.
class FramePacing {
public:
    static constexpr std::uint64_t JitterSeed = 0x6a177e5;

    FramePacing() : FramePacing(60) {}
    explicit FramePacing(double hz, double jitterPercent = 0, std::uint64_t seed = JitterSeed)
        : seconds_(1 / hz), jitter_(std::clamp(jitterPercent, 0.0, 100.0) / 100), random_(seed) {}

    double Next() {
        if (jitter_ <= 0) return seconds_;
        return seconds_ * (1 + jitter_ * static_cast<double>(random_.Range(-1.0f, 1.0f)));
    }
    double Nominal() const { return seconds_; }

private:
    double seconds_;
    double jitter_;  // a share of the frame, 0 to 1
    Random random_;
};

}  // namespace platform
