#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Float magnitudes become integer stat changes by truncation toward zero. Values beyond the 32-bit
// range saturate and NaN gives 0, so that authored extremes never reach undefined conversions.
inline std::int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A skill's change scaled by a stat or a factor, as the records hold them: the product of two 32-bit
// floats, truncated toward zero. The shop and the battle both scale here, so that a factor 0.7 on 10
// gives 7 in both (in double it gives 6.99999988, which truncates to 6).
inline std::int32_t ScaledChange(float change, float base) {
    const float product = change * base;  // rounded to float whatever precision the machine uses
    return TruncateToInt(product);
}

// 32-bit stat and counter arithmetic stops at the ends of the range: a heal on a unit near the top
// leaves it at the top instead of wrapping round to a kill.
inline std::int32_t SaturateToInt(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return SaturateToInt(static_cast<std::int64_t>(a) + b);
}
inline std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
    return SaturateToInt(static_cast<std::int64_t>(a) - b);
}
