#pragma once

#include <cstddef>
#include <cstdint>

// What content may ask and how far the rules go, so that every loop ends and no figure overflows
// whatever a file holds. Wide enough for any roster an author means: the shipped one stays far inside.
namespace Limits {

// Units one battle line holds; a summon into a full line does not take a place.
inline constexpr int MaxLineSize = 15;
// A unit's level stops rising here, however much experience it gains.
inline constexpr std::int32_t MaxLevel = 99;
// Template and summon stats, booster values and a skill's absolute changes.
inline constexpr std::int32_t MaxStat = 99'999;
// Coins a skill gives or asks for.
inline constexpr std::int32_t MaxCoins = 9'999;
// Experience one skill gives.
inline constexpr std::int32_t MaxExp = 9'999;
// Seconds a cast waits.
inline constexpr float MaxDuration = 10;
// A skill's factor and the proportional changes read as multiples.
inline constexpr float MaxFactor = 100;
// Highest tier a template or a summon may name (summons live above the shop's tiers).
inline constexpr std::int32_t MaxTier = 99;

// Bytes (UTF-8) of a name, a picture (a few emoji at most) and a description: a name and its picture
// fit a card, a description the skill pop-up.
inline constexpr std::size_t MaxNameBytes = 64;
inline constexpr std::size_t MaxSpriteBytes = 64;
inline constexpr std::size_t MaxDescriptionBytes = 1000;

}  // namespace Limits
