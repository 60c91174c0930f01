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

// 32-bit stat arithmetic wraps around as two's complement instead of being undefined.
inline std::int32_t WrapToInt(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}
inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return WrapToInt(static_cast<std::int64_t>(a) + b);
}
