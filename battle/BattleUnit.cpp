/*
 * Brings a unit into battle, lets it strike, applies the delayed effects of skills and reports its
 * fall. Blows and skill effects both change health through SetHealth; when it runs out,
 * OnHealthDepleted takes the unit out of its line and enters it in the controller's list of the
 * fallen, and Die later removes the object. The routines read health and damage after their waits,
 * so changes made meanwhile count. The controller is found in Construct; until then the unit has
 * no line and records nothing.
 */
#include "battle/BattleUnit.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/Line.h"
#include "battle/Master.h"
#include "game/AudioManager.h"
#include "game/PlayerSettings.h"
#include "model/Numbers.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using platform::Ref;
using platform::Vec3;

namespace {
constexpr int HitBuzzMilliseconds = 30;  // a tap felt in the hand, not a rattle
}  // namespace

void BattleUnit::Construct(std::shared_ptr<UnitCreationInfo> info) {
    Unit::Construct(info);
    belongsToPlayer = creationInfo->belongsToPlayer;
    SetBoosterTemplate(creationInfo->boosterTemplate);
    if (spriteRenderer) spriteRenderer->flipX = !belongsToPlayer;
    master = gameObject().engine().FindObjectOfType<Master>();
    if (tierView) tierView->ChangeIconToLvl();
    // A unit built without health fell inside the base construction, before it knew its
    // controller; report the fall now that it can be recorded.
    if (IsBuilt() && health <= 0) OnHealthDepleted();
}

// creationInfo is read only once `master` is known, so OnDestroy finds no line, and does nothing,
// for a unit that was never constructed.
Line* BattleUnit::OwnLine() const {
    if (!master) return nullptr;
    return (creationInfo->belongsToPlayer ? master->allyLine : master->enemyLine).Get();
}

bool BattleUnit::ComesBack() const {
    const BoosterTemplate* booster = GetBoosterTemplate();
    return booster && booster->type == BoosterTemplate::Type::ExtraLife && maxHealth > 0;
}

Line* BattleUnit::OpposingLine() const {
    if (!master) return nullptr;
    return (belongsToPlayer ? master->enemyLine : master->allyLine).Get();
}

Vec3 BattleUnit::MissilePosition() const { return missilePoint ? missilePoint->Position() : gameObject().Position(); }

void BattleUnit::Trigger(std::string_view name) {
    if (animator) animator->SetTrigger(name);
}

void BattleUnit::OnHealthDepleted() {
    // Reached from the base construction before `master` is known; Construct reports it then.
    if (!master) return;
    Line* own = OwnLine();
    // Taken before Leave, while the unit still has a place: InnerCast passes this index on when it
    // picks targets, even for a unit that has already fallen. It is -1 without a line.
    lineIndex = own ? own->GetIndexOf(this) : -1;
    if (dieOnFight) {
        Trigger(creationInfo->belongsToPlayer ? "DiePlayer" : "DieEnemy");
    } else {
        Trigger("DieOnSkill");
    }
    if (own) own->Leave(this);
    master->chronicle.Fall(*this);
    master->diedUnits.emplace_back(this);
}

void BattleUnit::OnDestroy() {
    // The line never keeps a unit that has left the scene.
    if (Line* own = OwnLine()) own->Remove(this);
}

platform::Routine BattleUnit::DoDamage(Ref<BattleUnit> target) {
    Trigger(belongsToPlayer ? "DoDamageRight" : "DoDamageLeft");
    co_await platform::WaitSeconds{0.3};
    if (belongsToPlayer) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayPunchSfx();
        Game::PlayerSettings::Buzz(HitBuzzMilliseconds);
    }
    if (master)
        if (Impact* impact = master->CameraImpact()) impact->Execute();
    BattleUnit* victim = target.Get();
    // The target may have left the scene during the wind-up. The swing and the camera impact have
    // happened by then, but no blow is noted.
    if (!victim) co_return;

    // Values of this moment, after the wind-up. A weapon bonus is not reduced by armour.
    std::int32_t dealt = damage;
    // Armour comes off first and stops at 0, then the weapon is added. Damage 5 against armour 7
    // with a weapon of 2 gives max(-2, 0) + 2 = 2.
    if (const BoosterTemplate* armor = victim->GetBoosterTemplate(); armor && armor->type == BoosterTemplate::Type::Armor)
        dealt = std::max(SaturatingSub(dealt, armor->value), 0);
    if (boosterTemplate && boosterTemplate->type == BoosterTemplate::Type::Weapon)
        dealt = SaturatingAdd(dealt, boosterTemplate->value);

    const std::int32_t before = victim->Health();
    // Set before the blow lands, because OnHealthDepleted chooses the fall animation while the
    // health is being changed. Health 3 against a blow of 3 leaves 0 and counts as a fall. The
    // 64-bit difference cannot overflow.
    if (static_cast<std::int64_t>(before) - dealt <= 0) victim->dieOnFight = true;

    // The same `dealt`, worked out against the target's armour, goes to each unit of the opposing
    // line, which lets the story tell the strike with one amount.
    if (boosterTemplate && boosterTemplate->type == BoosterTemplate::Type::Splash) {
        // Units that fall during the pass leave the line without stopping it.
        if (Line* opposing = OpposingLine())
            for (BattleUnit* unit : opposing->Units()) Strike(*unit, dealt, true);
    } else {
        Strike(*victim, dealt, false);
    }
    if (master) master->hurtedUnits.emplace_back(this);
    platform::Debug::Log("Fight \n Health: {} Damage: {} \n Health: {} Damage: {}", before, damage, victim->Health(),
                         dealt);
}

void BattleUnit::Strike(BattleUnit& victim, std::int32_t dealt, bool splash) {
    const std::int32_t after = SaturatingSub(victim.Health(), dealt);
    // Noted before the health changes, so that the blow comes before the fall it causes.
    if (master) master->chronicle.Blow(*this, victim, dealt, after, splash);
    victim.SetHealth(after);
}

// The wait is returned even when no projectile is built, so a change lands at the same time
// whether or not it is drawn.
double BattleUnit::Launch(const platform::Blueprint<Missile>& projectile, Vec3 from) {
    if (projectile) {
        Missile* missile = projectile.Instantiate(from);
        missile->duration = missileDuration;
        missile->Execute(MissilePosition());
    }
    return missileDuration;
}

platform::Routine BattleUnit::GetDamageRoutine(std::int32_t amount, Vec3 enemyPosition) {
    co_await platform::WaitSeconds{Launch(missileDamage, enemyPosition)};
    // `amount` was fixed at the cast but comes off the health of this moment, so effects in flight
    // together add up: health 10 with 4 and 3 on the way ends at 3.
    SetHealth(SaturatingSub(health, amount));
    if (master) master->hurtedUnits.emplace_back(this);
    Trigger("GetDamage");
}

platform::Routine BattleUnit::GetHealRoutine(std::int32_t amount, Vec3 enemyPosition) {
    co_await platform::WaitSeconds{Launch(missileHeal, enemyPosition)};
    SetHealth(SaturatingAdd(health, amount));
    Trigger("GetHeal");
}

platform::Routine BattleUnit::GetIncreaseDamageRoutine(std::int32_t amount, Vec3 enemyPosition) {
    co_await platform::WaitSeconds{Launch(missileIncreaseDamage, enemyPosition)};
    SetDamage(SaturatingAdd(damage, amount));
    Trigger("GetIncreaseDamage");
}

platform::Routine BattleUnit::GetDecreaseDamageRoutine(std::int32_t amount, Vec3 enemyPosition) {
    co_await platform::WaitSeconds{Launch(missileDecreaseDamage, enemyPosition)};
    // A reduction leaves at least 1: damage 3 less 5 is -2, which becomes 1. The difference is
    // taken in 64 bits so that it cannot wrap before the comparison.
    SetDamage(static_cast<std::int32_t>(std::max<std::int64_t>(static_cast<std::int64_t>(damage) - amount, 1)));
    if (!weak.empty() && boosterParticleController) boosterParticleController->SetSprite(weak);
    Trigger("GetDecreaseDamage");
}

// These four return at once, so the flights to all targets of a cast overlap. InnerCast does not
// wait for them to land, only for the skill's own duration.
void BattleUnit::GetDamage(std::int32_t amount, Vec3 from) { StartRoutine(GetDamageRoutine(amount, from)); }
void BattleUnit::GetHeal(std::int32_t amount, Vec3 from) { StartRoutine(GetHealRoutine(amount, from)); }
void BattleUnit::GetIncreaseDamage(std::int32_t amount, Vec3 from) { StartRoutine(GetIncreaseDamageRoutine(amount, from)); }
void BattleUnit::GetDecreaseDamage(std::int32_t amount, Vec3 from) { StartRoutine(GetDecreaseDamageRoutine(amount, from)); }

platform::Routine BattleUnit::Die() {
    isAlive = false;
    co_await platform::WaitSeconds{deathDuration};
    // Leads to OnDestroy, which takes the unit off its line if it is still there.
    gameObject().Destroy();
}
