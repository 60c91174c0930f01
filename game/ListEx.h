#pragma once

#include <algorithm>
#include <concepts>
#include <string>
#include <utility>
#include <vector>

#include "model/Limits.h"
#include "model/Skill.h"

// The one target selection of every skill, in battle over a line (front first) and in the shop over
// a row (left to right). Generic over the unit type so both scenes share it.
template <class U>
concept SelectableUnit = requires(const U& unit) {
    { unit.Health() } -> std::convertible_to<int>;
    { unit.Damage() } -> std::convertible_to<int>;
};

class ListEx {
public:
    // `index` is a reference position to use instead of `current`'s own (negative: none). The
    // selection never fails: a failure is logged as an error and the result holds what was picked
    // before it. Content relies on the quirks: the "Hightest" kinds pick the lowest values, the
    // "Lowest" kinds the highest, and a sorted selection asked for more units than there are is empty.
    template <SelectableUnit U>
    static std::vector<U*> GetUnits(const std::vector<U*>& line, Skill::Target target, int count, U* current,
                                    int index);

private:
    static void LogRequest(int lineCount, Skill::Target target, int count);
    // What a failed selection logs.
    static constexpr const char* IndexOutOfRange =
        "Index was out of range. Must be non-negative and less than the size of the collection.";
    static constexpr const char* OutOfBounds = "Offset and length were out of bounds for the array.";
    static constexpr const char* InvalidTarget = "invalid target value";

    static void LogFailure(const char* failure);
    static void LogNext(int reference);
    static void LogNextMiss();
    static void LogPreviousEmpty();
    static void LogPreviousHit(int reference, int position, int lineCount);
    static void LogPreviousMiss(int reference);
    static float Draw();

    // The failures are answers, not exceptions: a selection fails on many ordinary turns, and
    // throwing costs far more than the selection, most of all in the browser build.
    template <class U>
    static bool Take(const std::vector<U*>& line, int position, std::vector<U*>& result) {
        if (position < 0 || position >= static_cast<int>(line.size())) return false;
        result.push_back(line[static_cast<std::size_t>(position)]);
        return true;
    }

    template <class U, class Key>
    static const char* TakeSorted(const std::vector<U*>& line, int count, bool highestFirst, Key key, std::vector<U*>& result) {
        std::vector<U*> sorted = line;
        std::stable_sort(sorted.begin(), sorted.end(), [&](U* a, U* b) { return key(*a) < key(*b); });
        if (highestFirst) std::reverse(sorted.begin(), sorted.end());
        if (count > static_cast<int>(sorted.size())) return OutOfBounds;
        result.insert(result.end(), sorted.begin(), sorted.begin() + count);
        return nullptr;
    }

    template <class U>
    static int PositionOf(const std::vector<U*>& line, const U* unit) {
        const auto found = std::find(line.begin(), line.end(), unit);
        return found == line.end() ? -1 : static_cast<int>(found - line.begin());
    }
};

template <SelectableUnit U>
std::vector<U*> ListEx::GetUnits(const std::vector<U*>& line, Skill::Target target, int count, U* current, int index) {
    const int n = static_cast<int>(line.size());
    LogRequest(n, target, count);
    std::vector<U*> result;
    if (count <= 0) return result;
    // More steps than any line has units cannot pick more; past that a count only adds misses.
    count = std::min(count, n + Limits::MaxLineSize);
    const int reference = index >= 0 ? index : PositionOf(line, current);
    // Picks into `result`; answers the failure that ends the selection, or null.
    const auto pick = [&]() -> const char* {
        switch (target) {
            case Skill::Target::First:
                for (int k = 1; k <= count; ++k)
                    if (!Take(line, k - 1, result)) return IndexOutOfRange;
                return nullptr;
            case Skill::Target::Last:
                if (n >= 1)
                    for (int k = 1; k <= count; ++k)
                        if (!Take(line, n - k, result)) return IndexOutOfRange;
                return nullptr;
            case Skill::Target::Next:
                LogNext(reference);
                for (int k = 1; k <= count; ++k) {
                    const int p = reference - k;
                    if (p >= 0 && p < n) {
                        result.push_back(line[static_cast<std::size_t>(p)]);
                    } else {
                        LogNextMiss();
                    }
                }
                return nullptr;
            case Skill::Target::Previous:
                for (int k = 1; k <= count; ++k) {
                    if (n < 1) {
                        LogPreviousEmpty();
                        continue;
                    }
                    const int p = reference + k;
                    if (p < n) {
                        LogPreviousHit(reference, p, n);
                        result.push_back(line[static_cast<std::size_t>(p)]);
                    } else {
                        LogPreviousMiss(reference);
                    }
                }
                return nullptr;
            case Skill::Target::Adjacent:
                for (int k = 1; k <= count; ++k) {
                    const int p = reference - k;
                    if (p >= 0 && !Take(line, p, result)) return IndexOutOfRange;
                    // A fallen caster's place is already taken by the unit behind it.
                    const int q = index >= 0 ? reference + k - 1 : reference + k;
                    if (q <= n - 1 && !Take(line, q, result)) return IndexOutOfRange;
                }
                return nullptr;
            case Skill::Target::Random: {
                std::vector<std::pair<float, U*>> keyed;
                keyed.reserve(line.size());
                for (U* unit : line) keyed.emplace_back(Draw(), unit);
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                const int taken = std::min(count, n);
                for (int i = 0; i < taken; ++i) result.push_back(keyed[static_cast<std::size_t>(i)].second);
                return nullptr;
            }
            case Skill::Target::All:
                result = line;
                return nullptr;
            case Skill::Target::Self:
                result.push_back(current);
                return nullptr;
            case Skill::Target::HightestHp:
                return TakeSorted(line, count, false, [](const U& u) { return static_cast<int>(u.Health()); }, result);
            case Skill::Target::LowestHp:
                return TakeSorted(line, count, true, [](const U& u) { return static_cast<int>(u.Health()); }, result);
            case Skill::Target::HightestDmg:
                return TakeSorted(line, count, false, [](const U& u) { return static_cast<int>(u.Damage()); }, result);
            case Skill::Target::LowestDmg:
                return TakeSorted(line, count, true, [](const U& u) { return static_cast<int>(u.Damage()); }, result);
            default: return InvalidTarget;
        }
    };
    if (const char* failure = pick()) LogFailure(failure);
    return result;
}
