#pragma once

#include <vector>

#include "model/BoosterTemplate.h"
#include "model/UnitTemplate.h"

// The smart bot's shop decisions, apart from the pointer that carries them out: it looks at what a
// player sees (coins, the team, the offers and their frozen flags) and picks one move at a time.
namespace headless {

struct UnitView {
    const UnitTemplate* unit = nullptr;  // none: an empty cell
    int health = 0;
    int damage = 0;
    int level = 1;
    int totalExp = 0;
    int expFactor = 10;
    const BoosterTemplate* booster = nullptr;
    bool frozen = false;
};

struct BoosterView {
    const BoosterTemplate* booster = nullptr;  // none: an empty cell
    bool frozen = false;
    bool operator==(const BoosterView&) const = default;
};

struct ShopView {
    int coins = 0;
    int turn = 1;
    int rolls = 0;  // rolls already made this turn
    std::vector<UnitView> team;
    std::vector<UnitView> offers;
    std::vector<BoosterView> boosters;
};

// One move, as the pointer makes it: cells count from 0 within their row.
struct ShopAction {
    enum class Kind {
        Battle,         // nothing more to do this turn
        Buy,            // offer `from` onto team cell `to` (an empty cell, or a unit of the same kind)
        Feed,           // booster offer `from` onto team unit `to`
        Move,           // team unit `from` onto team cell `to`: a move, a swap or a merge
        Sell,           // team unit `from` onto the bin
        Roll,
    };
    Kind kind = Kind::Battle;
    int from = -1;
    int to = -1;
    bool operator==(const ShopAction&) const = default;
};

// The next move for the shop as `view` shows it. Only moves the shop accepts: never a buy, feed or
// roll the coins do not cover, never a move from an empty cell.
ShopAction PlanSmart(const ShopView& view);

// What the bot reckons a unit adds to a team, in points of health + damage; exposed for tests.
double UnitWorth(const UnitView& unit, int turn);

}  // namespace headless
