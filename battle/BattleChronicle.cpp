/*
 * Appends one event per call, in call order, each stamped by Add with its kind, the current turn
 * and its actor. The caller then fills the fields that kind uses and the rest keep their defaults.
 * Changes, copied health and given boosters carry no actor, so they must follow the cast that
 * caused them. Skills, boosters and unit templates are held by pointer and must outlive the
 * events.
 */
#include "battle/BattleChronicle.h"

#include "battle/BattleUnit.h"

BattleChronicle::Who BattleChronicle::Of(const BattleUnit& unit) {
    return {unit.creationInfo->unitTemplate, unit.belongsToPlayer};
}

// The reference holds only until the next Add, since growing the vector may move the events.
BattleChronicle::Event& BattleChronicle::Add(Kind kind, Who actor) {
    Event& event = events_.emplace_back();
    event.kind = kind;
    event.turn = turn_;
    event.actor = actor;
    return event;
}

void BattleChronicle::Blow(const BattleUnit& attacker, const BattleUnit& victim, std::int32_t dealt,
                           std::int32_t healthAfter, bool splash) {
    Event& event = Add(Kind::Blow, Of(attacker));
    event.target = Of(victim);
    // Negated to match Change's signed health: 7 dealt with 5 left gives health -7 and value 5.
    event.health = -dealt;
    event.value = healthAfter;
    event.splash = splash;
}

void BattleChronicle::Cast(const BattleUnit& caster, const Skill& skill, const BoosterTemplate* fromBooster) {
    Event& event = Add(Kind::Cast, Of(caster));
    event.skill = &skill;
    event.booster = fromBooster;
}

void BattleChronicle::Change(const BattleUnit& target, std::int32_t health, std::int32_t damage) {
    Event& event = Add(Kind::Change, {});
    event.target = Of(target);
    event.health = health;
    event.damage = damage;
}

void BattleChronicle::CopyHealth(const BattleUnit& target) {
    Event& event = Add(Kind::CopyHealth, {});
    event.target = Of(target);
    // Health is read at the call, so later changes to the target do not alter the event.
    event.value = target.Health();
}

void BattleChronicle::GiveBooster(const BattleUnit& target, const BoosterTemplate* booster) {
    Event& event = Add(Kind::GiveBooster, {});
    event.target = Of(target);
    event.booster = booster;
}

void BattleChronicle::Summon(const BattleUnit& caster, Who summoned, std::int32_t health, std::int32_t damage) {
    Event& event = Add(Kind::Summon, Of(caster));
    event.target = summoned;
    event.value = health;
    event.damage = damage;
}

// The summon is a Who because no BattleUnit need exist for it.
void BattleChronicle::NoRoom(const BattleUnit& caster, Who summon) {
    Event& event = Add(Kind::NoRoom, Of(caster));
    event.target = summon;
}

void BattleChronicle::Fall(const BattleUnit& unit) { Add(Kind::Fall, Of(unit)); }

void BattleChronicle::ExtraLife(const BattleUnit& unit) {
    Event& event = Add(Kind::ExtraLife, Of(unit));
    // Health and booster are both read now: call this once health is restored and while the unit
    // still holds the booster.
    event.value = unit.Health();
    event.booster = unit.GetBoosterTemplate();
}

void BattleChronicle::End(Result result, EndReason reason, std::int32_t turns) {
    Event& event = Add(Kind::End, {});
    event.result = result;
    event.reason = reason;
    event.value = turns;
}
