#pragma once

#include <string>

#include "battle/BattleUnit.h"
#include "battle/Missile.h"
#include "platform/Blueprint.h"
#include "platform/Math.h"

// Authored parts of the battle scene that tests and tools build on their own.
namespace BattleSceneParts {

// Line numbers.
inline constexpr float LineDuration = 0.5f;
inline constexpr float QueueStep = 1.75f;     // distance between queued units
inline constexpr float FightPointX = 1.75f;   // the front unit stands this far ahead of the second
inline constexpr float LineX = 2.7f;          // each line's origin, left and right of the centre
inline constexpr float LineY = -0.6f;
// The last unit of a long line stands at most this far behind the line's origin: a card's half width
// inside the screen's edge (the view is 2 x 5 x 16/9 wide), so lines of any length stay on the screen.
inline constexpr float LineDepth = 5 * 16.f / 9 - LineX - 0.9f;
// A long line queues in up to three rows this far apart (a battle card's height and a little), its
// units at most RowsScale of their size so that the rows keep between the banners and the toggles.
inline constexpr int LineRows = 3;
inline constexpr float RowStep = 2.45f;
inline constexpr float RowsScale = 0.9f;

// Battle unit numbers.
inline constexpr float DeathDuration = 0.6f;
inline constexpr float MissileDuration = 0.5f;
inline constexpr float MissilePeakHigh = 1.5f;
inline constexpr float ImpactForce = 0.4f;  // as authored; the shake scales it by 0.05

// The unit every line copies: picture, labels for health, damage and level, the level bar, the tier
// badge, aura, missile point, pop-up point, floating health texts, booster particle and the four
// projectiles. Without a screen only the unit with its timings: the rest is its look.
platform::Blueprint<BattleUnit> BattleUnitBlueprint();
// A projectile: its picture in a halo of `glow`.
platform::Blueprint<Missile> MissileBlueprint(const std::string& name, const std::string& picture,
                                              platform::Color glow = {});

}  // namespace BattleSceneParts
