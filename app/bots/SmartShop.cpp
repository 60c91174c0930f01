#include "app/bots/SmartShop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "model/Limits.h"
#include "model/Numbers.h"
#include "shop/Booster.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"

namespace headless {

namespace {

using Trigger = Skill::Trigger;
using Type = Skill::Type;

constexpr int UnitPrice = MenuUnit::UnitPrice;
constexpr int BoosterPrice = Booster::BoosterPrice;
constexpr int RollPrice = MasterMenu::RollPrice;
// Integer division rounds down: at a unit price of 3 a sale counts as 1 coin.
constexpr int SellValue = UnitPrice / 2;
// Caps the rolls of one turn, so a full purse cannot keep the bot rolling.
constexpr int MaxRolls = 6;
// Worth per coin: a move above Good is made at once (a merge's +1/+1 for 3 coins is); one above Fair
// only when a roll is out of reach.
constexpr double Good = 0.6;
constexpr double Fair = 0.3;

// The health or damage of an enemy unit about now, for effects that are shares of the target's stats.
double TypicalEnemyStat(int turn) { return 4.0 + 0.6 * turn; }

// Two rules hang on this answer: a permanent shop skill counts double in TriggerWeight, and
// Reserve holds back coins only for skills outside this list.
bool ShopTrigger(Trigger trigger) {
    switch (trigger) {
        case Trigger::Sell:
        case Trigger::Buy:
        case Trigger::FriendSold:
        case Trigger::FriendBought:
        case Trigger::Eat:
        case Trigger::FriendEat:
        case Trigger::LevelUp:
        case Trigger::EndTurn:
        case Trigger::StartTurn: return true;
        default: return false;
    }
}

// The thresholds are totals since level 1 and must be exceeded, not just met. With expFactor 10, a
// total of 10 is still level 1, 11 gives level 2 and 31 gives level 3, as far as MaxLevel allows.
int LevelOf(int totalExp, int expFactor) {
    int level = 1;
    while (level < Limits::MaxLevel && totalExp > expFactor * (2 * level - 1)) ++level;
    return level;
}

// A level without an entry of its own falls back to the first skill, so a unit with a single skill
// has it at each level. Null means the unit has no skills at all.
const Skill* SkillAt(const UnitTemplate& unit, int level) {
    if (unit.skills.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(level - 1);
    return index < unit.skills.size() ? &unit.skills[index] : &unit.skills[0];
}

// A booster whose skill gives a booster, maybe itself, is valued through at most this many gifts.
constexpr int MaxGiftDepth = 3;

double BoosterWorth(const BoosterTemplate& booster, double health, double damage, int turn, int depth = 0);

// What one cast does, in points of health + damage, before the trigger says how often it comes.
double EffectAmount(const Skill& skill, double health, double damage, int turn, int depth = 0) {
    const double enemy = TypicalEnemyStat(turn);
    double targets = std::clamp(skill.count, 1, 5);
    if (skill.target == Skill::Target::All) targets = 4;
    if (skill.target == Skill::Target::Self) targets = 1;
    // Lowering the other side and raising one's own are both worth something; a side of All does both.
    const double sign = skill.side == Skill::Side::Enemy ? -1.0 : 1.0;
    const double lean = skill.side == Skill::Side::All ? 0.3 : 1.0;
    const double factor = ShopTrigger(skill.trigger) && skill.isPerma ? skill.factor : 1.0;
    switch (skill.type) {
        case Type::Affect:
            return lean * sign * (skill.healthChange + skill.damageChange) * targets * factor;
        case Type::MultiplyAffect: {
            const double base = skill.side == Skill::Side::Enemy ? enemy : (health + damage) / 2;
            return lean * sign * (skill.healthChange + skill.damageChange) * base * targets;
        }
        case Type::MultiplySelfAffect:
            return lean * sign * (skill.healthChange * health + skill.damageChange * damage) * targets;
        case Type::MultiplyEat: return 2.0 * std::max(0.0, static_cast<double>(skill.factor) - 1.0);
        case Type::SpawnData:
            return (skill.spawnedHealthSelf ? health : skill.spawnedHealth) +
                   (skill.spawnedDamageSelf ? damage : skill.spawnedDamage);
        case Type::CopyHealth: return std::max(0.0, 1.2 * enemy - health);
        case Type::Experience: return 0.4 * skill.expValue;
        case Type::GainGold: return 1.2 * skill.goldValue;
        case Type::SpawnTier: return 4.0 + 3.0 * skill.spawnedTier + 2.0 * skill.spawnedLevel;
        case Type::GiveBooster:
            return skill.booster && depth < MaxGiftDepth
                       ? targets * BoosterWorth(*skill.booster, health, damage, turn, depth + 1)
                       : 0.0;
        case Type::ResetBoostersShop: return 0.5;
        case Type::None: return 0.0;
    }
    return 0.0;
}

// How often a skill of a unit already in the team comes to cast, and how long its effect lasts.
double TriggerWeight(const Skill& skill) {
    double weight = 0;
    switch (skill.trigger) {
        case Trigger::Start:
        case Trigger::Faint: weight = 1.0; break;
        case Trigger::BeforeAttack:
        case Trigger::Hurt:
        case Trigger::FriendFaints: weight = 1.8; break;
        case Trigger::FriendAheadAttacks: weight = 1.5; break;
        case Trigger::FriendSummoned: weight = 0.6; break;
        case Trigger::Buy: weight = 0.2; break;  // it has fired already
        case Trigger::Sell:
        case Trigger::Eat: weight = 0.3; break;
        case Trigger::FriendSold:
        case Trigger::FriendBought:
        case Trigger::EndTurn:
        case Trigger::StartTurn: weight = 1.2; break;
        case Trigger::FriendEat: weight = 0.8; break;
        case Trigger::LevelUp: weight = 0.5; break;
        case Trigger::None:
        case Trigger::Merge: weight = 0; break;
    }
    if (ShopTrigger(skill.trigger) && skill.isPerma) weight *= 2.0;  // it keeps paying, turn after turn
    // The factors multiply: a permanent EndTurn skill that needs gold ends at 1.2 * 2 * 0.8 =
    // 1.92.
    if (skill.necessaryGold > 0) weight *= 0.8;
    if (skill.lostBattle) weight *= 0.4;
    return weight;
}

double SkillWorth(const Skill* skill, double health, double damage, int turn, int depth = 0) {
    return skill ? EffectAmount(*skill, health, damage, turn, depth) * TriggerWeight(*skill) : 0.0;
}

double BoosterWorth(const BoosterTemplate& booster, double health, double damage, int turn, int depth) {
    double worth = 0;
    switch (booster.type) {
        case BoosterTemplate::Type::Armor: worth = 2.5 * booster.value; break;
        case BoosterTemplate::Type::Weapon: worth = 1.8 * booster.value; break;
        case BoosterTemplate::Type::Splash: worth = 1.2 * damage; break;
        case BoosterTemplate::Type::ExtraLife: worth = 0.7 * (health + damage); break;
        case BoosterTemplate::Type::None: break;
    }
    // An eat skill pays once, when fed; it is counted by the feed, not by the carrier.
    if (booster.skill.trigger != Trigger::Eat) {
        // A faint fires once, when the carrier has fallen, most often in a battle already going the
        // other way (counted whole, the bot did better never buying Witch's Brew at all).
        const bool lastGasp = booster.skill.trigger == Trigger::Faint && booster.type != BoosterTemplate::Type::ExtraLife;
        worth += (lastGasp ? 0.6 : 1.0) * SkillWorth(&booster.skill, health, damage, turn, depth);
    }
    return worth;
}

bool Filled(const UnitView& cell) { return cell.unit != nullptr; }

// Kinds are compared by template address, so views of one kind must point at the same
// UnitTemplate. Two empty cells do not match.
bool SameKind(const UnitView& a, const UnitView& b) { return a.unit && a.unit == b.unit; }

// One cast of a skill answering a move now (a buy, a sell, a feed), counted once.
double EventWorth(const Skill* skill, Trigger trigger, const UnitView& caster, int turn) {
    if (!skill || skill->trigger != trigger) return 0.0;
    // Gold and experience count in full even without isPerma; other passing effects count 0.3.
    const double lasting = skill->isPerma || skill->type == Type::GainGold || skill->type == Type::Experience ? 1.0 : 0.3;
    return lasting * EffectAmount(*skill, caster.health, caster.damage, turn);
}

// Adds the unit's own skill and its booster's. The cell must be filled, as the template is
// dereferenced.
double EventWorth(const UnitView& caster, Trigger trigger, int turn) {
    double worth = EventWorth(SkillAt(*caster.unit, caster.level), trigger, caster, turn);
    if (caster.booster) worth += EventWorth(&caster.booster->skill, trigger, caster, turn);
    return worth;
}

// `except` is a cell to leave out, or -1 for none. SellWorth leaves out the unit being sold, which
// answers through its Sell trigger instead.
double TeamEventWorth(const ShopView& view, Trigger trigger, int except) {
    double worth = 0;
    for (std::size_t i = 0; i < view.team.size(); ++i)
        if (Filled(view.team[i]) && static_cast<int>(i) != except) worth += EventWorth(view.team[i], trigger, view.turn);
    return worth;
}

double BuyWorth(const ShopView& view, const UnitView& offer) {
    return EventWorth(offer, Trigger::Buy, view.turn) + TeamEventWorth(view, Trigger::FriendBought, -1);
}

// Adds coins and points as equals, one for one; offerGain has to take the coin part off again.
double SellWorth(const ShopView& view, int cell) {
    return SellValue + EventWorth(view.team[static_cast<std::size_t>(cell)], Trigger::Sell, view.turn) +
           TeamEventWorth(view, Trigger::FriendSold, cell);
}

double MergeWorth(const UnitView& member, const UnitView& offer, int turn) {
    double gain = 2;  // the merge's own +1/+1, for good
    // In double: saturated stats and experience add past the 32-bit range.
    gain += (static_cast<double>(offer.health) - offer.unit->health) +
            (static_cast<double>(offer.damage) - offer.unit->damage);  // its modifiers move over
    const int exp = SaturateToInt(std::int64_t{member.totalExp} + offer.totalExp + UnitPrice);
    const int level = LevelOf(exp, member.expFactor);
    const double now = SkillWorth(SkillAt(*member.unit, member.level), member.health, member.damage, turn);
    if (level > member.level) {
        gain += SkillWorth(SkillAt(*member.unit, level), member.health + 1.0, member.damage + 1.0, turn) - now;
    } else {
        const double next = SkillWorth(SkillAt(*member.unit, member.level + 1), member.health, member.damage, turn);
        gain += std::max(0.0, next - now) * (static_cast<double>(exp) - member.totalExp) / (2.0 * member.expFactor);
    }
    if (!member.booster && offer.booster) gain += BoosterWorth(*offer.booster, member.health, member.damage, turn);
    return gain;
}

// The new booster takes the old one's place, so the old one's worth is taken off. A weaker booster
// can therefore give a negative gain.
double FeedWorth(const ShopView& view, const BoosterTemplate& booster, int cell) {
    const UnitView& member = view.team[static_cast<std::size_t>(cell)];
    double gain = BoosterWorth(booster, member.health, member.damage, view.turn);
    if (member.booster) gain -= BoosterWorth(*member.booster, member.health, member.damage, view.turn);
    if (booster.skill.trigger == Trigger::Eat) {
        const double lasting = booster.skill.isPerma || booster.skill.type == Type::Experience ? 1.0 : 0.3;
        gain += lasting * EffectAmount(booster.skill, member.health, member.damage, view.turn);
    }
    // With -1 the fed unit's own FriendEat skill is counted as well.
    gain += EventWorth(member, Trigger::Eat, view.turn) + TeamEventWorth(view, Trigger::FriendEat, -1);
    return gain;
}

// Coins a team unit's battle skill wants left in the purse.
int Reserve(const ShopView& view) {
    // Keeps the largest single need, not the sum: needs of 2 and 3 hold back 3 coins.
    int reserve = 0;
    for (const UnitView& member : view.team)
        if (Filled(member)) {
            if (const Skill* skill = SkillAt(*member.unit, member.level); skill && !ShopTrigger(skill->trigger))
                reserve = std::max(reserve, skill->necessaryGold);
            if (member.booster && !ShopTrigger(member.booster->skill.trigger))
                reserve = std::max(reserve, member.booster->skill.necessaryGold);
        }
    return reserve;
}

bool BacksUpTheFront(const UnitView& unit) {
    const Skill* skill = SkillAt(*unit.unit, unit.level);
    return skill && skill->trigger == Trigger::FriendAheadAttacks;
}

// Keeps the best move offered so far. Ties stay with the earlier offer, and with no offer perCoin
// is too low for Good or Fair, so the default action is not returned.
struct Choice {
    double perCoin = -1e9;
    ShopAction action;
    void Offer(double gain, int cost, ShopAction candidate) {
        const double value = gain / std::max(cost, 1);
        if (value > perCoin) {
            perCoin = value;
            action = candidate;
        }
    }
};

// The swap that brings the line one step nearer its wanted order, or Battle when it is in order.
ShopAction Arrange(const ShopView& view) {
    std::vector<int> cells;
    for (std::size_t i = 0; i < view.team.size(); ++i)
        if (Filled(view.team[i])) cells.push_back(static_cast<int>(i));
    std::vector<int> wanted = cells;
    const auto at = [&](int cell) -> const UnitView& { return view.team[static_cast<std::size_t>(cell)]; };
    // The strongest stands in front: it takes the blows longest, while the weaker ones behind still
    // cast. (Measured: reading skills and boosters into the order, tanks and summoners first, did worse.)
    // Wide: saturated stats add past the 32-bit range.
    const auto strength = [&](int cell) { return std::int64_t{at(cell).health} + at(cell).damage; };
    std::stable_sort(wanted.begin(), wanted.end(), [&](int a, int b) { return strength(a) > strength(b); });
    // A unit that acts when the friend ahead attacks stands second.
    if (wanted.size() > 2)
        for (std::size_t i = 2; i < wanted.size(); ++i)
            if (BacksUpTheFront(at(wanted[i])) && !BacksUpTheFront(at(wanted[1]))) {
                const int unit = wanted[i];
                wanted.erase(wanted.begin() + static_cast<std::ptrdiff_t>(i));
                wanted.insert(wanted.begin() + 1, unit);
                break;
            }
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (wanted[i] != cells[i] && !SameKind(at(wanted[i]), at(cells[i])))
            return {ShopAction::Kind::Move, wanted[i], cells[i]};
    return {};
}

}  // namespace

double UnitWorth(const UnitView& unit, int turn) {
    if (!unit.unit) return 0;
    double worth = static_cast<double>(unit.health) + unit.damage + SkillWorth(SkillAt(*unit.unit, unit.level), unit.health, unit.damage, turn);
    if (unit.booster) worth += BoosterWorth(*unit.booster, unit.health, unit.damage, turn);
    return worth;
}

ShopAction PlanSmart(const ShopView& view) {
    using Kind = ShopAction::Kind;
    const int turn = view.turn;
    int emptyCell = -1;
    for (std::size_t i = 0; i < view.team.size(); ++i)
        if (!Filled(view.team[i]) && emptyCell < 0) emptyCell = static_cast<int>(i);

    // Two of a kind in a full team merge for free, the one with less experience into the other. While
    // there is room they fight side by side: early on two units beat one a level up.
    for (std::size_t i = 0; i < view.team.size() && emptyCell < 0; ++i)
        for (std::size_t j = i + 1; j < view.team.size(); ++j)
            if (SameKind(view.team[i], view.team[j])) {
                const bool iFirst = view.team[i].totalExp >= view.team[j].totalExp;
                return {Kind::Move, static_cast<int>(iFirst ? j : i), static_cast<int>(iFirst ? i : j)};
            }

    const int spend = view.coins - Reserve(view);
    int weakest = -1;
    for (std::size_t i = 0; i < view.team.size(); ++i)
        if (Filled(view.team[i]) &&
            (weakest < 0 || UnitWorth(view.team[i], turn) <= UnitWorth(view.team[static_cast<std::size_t>(weakest)], turn)))
            weakest = static_cast<int>(i);

    // A line of fewer than three grows before it merges: three units are what the first battles need.
    int members = 0;
    for (const UnitView& member : view.team) members += Filled(member) ? 1 : 0;
    const bool growFirst = members < 3 && emptyCell >= 0;

    // What each offer would add: the best of a merge, an empty cell or the weakest unit's place.
    const auto offerGain = [&](int o, int& target, bool& replace) {
        const UnitView& offer = view.offers[static_cast<std::size_t>(o)];
        double best = -1e9;
        for (std::size_t m = 0; m < view.team.size() && !growFirst; ++m)
            if (SameKind(view.team[m], offer)) {
                best = MergeWorth(view.team[m], offer, turn);
                target = static_cast<int>(m);
                replace = false;
                return best + BuyWorth(view, offer);
            }
        if (emptyCell >= 0) {
            target = emptyCell;
            replace = false;
            return UnitWorth(offer, turn) + BuyWorth(view, offer);
        }
        if (weakest < 0) return best;
        target = weakest;
        replace = true;
        // A replacement must be clearly better: the sale gives back only a coin.
        return UnitWorth(offer, turn) - UnitWorth(view.team[static_cast<std::size_t>(weakest)], turn) - 1.0 +
               BuyWorth(view, offer) + SellWorth(view, weakest) - SellValue;
    };

    Choice choice;
    for (std::size_t o = 0; o < view.offers.size(); ++o) {
        if (!Filled(view.offers[o])) continue;
        int target = -1;
        bool replace = false;
        const double gain = offerGain(static_cast<int>(o), target, replace);
        if (target < 0) continue;
        if (!replace && spend >= UnitPrice) choice.Offer(gain, UnitPrice, {Kind::Buy, static_cast<int>(o), target});
        // Selling first makes the room; the buy follows on the next look.
        if (replace && spend + SellValue >= UnitPrice) choice.Offer(gain, UnitPrice - SellValue, {Kind::Sell, target, -1});
    }
    if (spend >= BoosterPrice)
        for (std::size_t b = 0; b < view.boosters.size(); ++b)
            if (view.boosters[b].booster)
                for (std::size_t m = 0; m < view.team.size(); ++m)
                    if (Filled(view.team[m]))
                        choice.Offer(FeedWorth(view, *view.boosters[b].booster, static_cast<int>(m)), BoosterPrice,
                                     {Kind::Feed, static_cast<int>(b), static_cast<int>(m)});

    if (choice.perCoin >= Good) return choice.action;
    if (spend >= RollPrice + UnitPrice && view.rolls < MaxRolls) return {Kind::Roll};
    if (choice.perCoin >= Fair) return choice.action;

    // The turn's coins are spent. Nothing is frozen: a kept offer blocks a fresh one, and the shop's
    // tiers rise under it (measured: never freezing reaches 10 wins in more runs than any freezing tried).
    return Arrange(view);
}

}  // namespace headless
