#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "battle/Missile.h"
#include "model/Skill.h"
#include "model/Unit.h"
#include "platform/Blueprint.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Line;

// The fighting form of a unit: blows between front units, the four projectile-borne effects of
// skills, the fall and removal, and casting skills on battle events.
class BattleUnit : public Unit {
public:
    // Authored parts.
    platform::Ref<platform::GameObject> missilePoint;  // projectiles start and arrive here
    // A skill's change of this unit lands this long after the cast (scaled seconds): the flight of
    // its projectile, which is only built where a screen shows it.
    float missileDuration = 0;
    platform::Blueprint<Missile> missileDamage;
    platform::Blueprint<Missile> missileHeal;
    platform::Blueprint<Missile> missileIncreaseDamage;
    platform::Blueprint<Missile> missileDecreaseDamage;
    platform::Ref<platform::GameObject> aura;  // shown on the front unit only
    float deathDuration = 0.5f;

    bool belongsToPlayer = false;
    bool dieOnFight = false;  // a blow is about to kill it; never cleared

    void Construct(std::shared_ptr<UnitCreationInfo> info) override;

    // One blow against the opposing front unit.
    platform::Routine DoDamage(platform::Ref<BattleUnit> target);

    // Effects of skills: a projectile flies from `enemyPosition` to this unit, then the change lands.
    // Amounts are already whole numbers.
    platform::Routine GetDamageRoutine(std::int32_t damage, platform::Vec3 enemyPosition);
    platform::Routine GetHealRoutine(std::int32_t heal, platform::Vec3 enemyPosition);
    platform::Routine GetIncreaseDamageRoutine(std::int32_t damage, platform::Vec3 enemyPosition);
    platform::Routine GetDecreaseDamageRoutine(std::int32_t damage, platform::Vec3 enemyPosition);
    // The same, started on this unit without waiting.
    void GetDamage(std::int32_t damage, platform::Vec3 enemyPosition);
    void GetHeal(std::int32_t heal, platform::Vec3 enemyPosition);
    void GetIncreaseDamage(std::int32_t damage, platform::Vec3 enemyPosition);
    void GetDecreaseDamage(std::int32_t damage, platform::Vec3 enemyPosition);

    // A fall does not end it: it carries an extra life and has health to come back with.
    bool ComesBack() const;
    // Removal of a fallen unit: not alive at once, gone after deathDuration.
    platform::Routine Die();

    // Runs the own skill and then the booster's skill when their trigger is `trigger`. With a
    // target that still exists, acts on it alone.
    platform::Routine Cast(Skill::Trigger trigger, platform::Ref<BattleUnit> target);
    platform::Routine InnerCast(Skill& skill, platform::Ref<BattleUnit> target);

    // The line of this unit's side (it may have left it).
    Line* OwnLine() const;
    // The line this unit fights against.
    Line* OpposingLine() const;
    platform::Vec3 MissilePosition() const;

    void OnDestroy() override;

protected:
    void OnHealthDepleted() override;

private:
    void Trigger(std::string_view name);
    // The blow's `dealt` taken off `victim`'s health.
    void Strike(BattleUnit& victim, std::int32_t dealt, bool splash);
    // Sends `projectile` from `from` to this unit; the time until the change lands.
    double Launch(const platform::Blueprint<Missile>& projectile, platform::Vec3 from);
    // Skill effects by kind (BattleSkillEffects.cpp).
    void AffectTargets(const Skill& skill, const std::vector<BattleUnit*>& targets);
    // The size of an Affect skill's change of `target`'s health or damage, from the values of now.
    std::int32_t AffectAmount(const Skill& skill, const BattleUnit& target, bool onHealth) const;
    platform::Routine SpawnInto(const Skill& skill, UnitTemplate* unitTemplate, std::vector<Line*> lines);
};
