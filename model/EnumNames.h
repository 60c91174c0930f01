#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// One name of an enumeration value as content and logs write it.
template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

// The name of `value` in `table`, or "?" for a value the table does not know (a cast from a number).
template <class E, std::size_t N>
constexpr std::string_view NameIn(const std::array<EnumEntry<E>, N>& table, E value) {
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    return "?";
}
