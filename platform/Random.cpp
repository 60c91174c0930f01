#include "platform/Random.h"

#include <algorithm>

namespace platform {

namespace {
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the state is always valid.
    for (auto& word : state_) word = SplitMix64(seed);
}

bool Random::SetState(const State& state) {
    if (state == State{}) return false;
    state_ = state;
    return true;
}

std::uint64_t Random::NextU64() {
    auto& s = state_;
    const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Draws below 2^64 mod span are rejected so that every result is equally likely.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t draw;
    do {
        draw = NextU64();
    } while (draw < threshold);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
    constexpr float largest = 16777215.0f;
    return static_cast<float>(NextU64() >> 40) / largest;
}

float Random::Range(float min, float max) {
    const float result = min + (max - min) * Value();
    // Rounding could step one ulp past an end.
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

Vec2 Random::InsideUnitCircle() {
    while (true) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Random& Random::Looks() {
    static Random looks(DefaultSeed ^ 0x100c5);
    return looks;
}

}  // namespace platform
