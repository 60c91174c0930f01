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
