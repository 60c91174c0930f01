// Casting skills in battle: which skills answer an event, and what each skill type does.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/BattleUnit.h"
#include "battle/Line.h"
#include "battle/Master.h"
#include "model/Content.h"
#include "model/Limits.h"
#include "model/Numbers.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "game/CoinManager.h"

using platform::Ref;

platform::Routine BattleUnit::Cast(Skill::Trigger trigger, Ref<BattleUnit> target) {
    // Casts run nested in the controller's routines, not on this unit: stop if it leaves the scene.
    const Ref<BattleUnit> self(this);
    if (Skill* own = CurrentSkill(); own && own->trigger == trigger) {
        platform::Debug::Log("1");
        co_await InnerCast(*own, target);
        if (!self) co_return;
    }
    if (boosterTemplate && boosterTemplate->skill.trigger == trigger) {
        platform::Debug::Log("2");
        co_await InnerCast(boosterTemplate->skill, target);
    }
}

platform::Routine BattleUnit::InnerCast(Skill& skill, Ref<BattleUnit> target) {
    const Ref<BattleUnit> self(this);
    // The coins the player left the shop with gate the enemy's skills as well.
    if (CoinManager::Count < skill.necessaryGold) co_return;
    if (master) master->ShowPopUp(skill, *this);

    std::vector<Line*> lines;
    if (master) {
        const bool friendly = skill.side != Skill::Side::Enemy;
        if (skill.side == Skill::Side::All) {
            lines = {master->allyLine.Get(), master->enemyLine.Get()};
        } else {
            lines = {friendly == belongsToPlayer ? master->allyLine.Get() : master->enemyLine.Get()};
        }
        std::erase(lines, nullptr);
    }

    std::vector<BattleUnit*> targets;
    if (BattleUnit* given = target.Get()) {
        targets.push_back(given);
    } else {
        for (const Line* line : lines) {
            const auto picked = line->GetUnits(skill.target, skill.count, this, lineIndex);
            targets.insert(targets.end(), picked.begin(), picked.end());
        }
    }
    std::erase(targets, nullptr);

    switch (skill.type) {
        case Skill::Type::Affect:
        case Skill::Type::MultiplyAffect:
        case Skill::Type::MultiplySelfAffect:
            Trigger("Cast");
            AffectTargets(skill, targets);
            break;
        case Skill::Type::SpawnData:
            Trigger("Spawn");
            co_await SpawnInto(skill, skill.spawnedUnit, lines);
            break;
        case Skill::Type::CopyHealth:
            for (BattleUnit* x : targets) SetHealth(x->Health());
            for (BattleUnit* x : targets) platform::Debug::Log(x->name + std::to_string(x->Health()));
            break;
        case Skill::Type::SpawnTier: {
            Trigger("Spawn");
            const auto pool = Content::UnitTemplatesOfTier(skill.spawnedTier);
            if (pool.empty()) {
                platform::Debug::LogError(fmt::format("no unit templates in folder \"{}\" to summon from",
                                                      Content::TierFolder(skill.spawnedTier)));
                break;
            }
            // The draw stays in the shared record until the next such cast.
            skill.spawnedUnit =
                pool[static_cast<std::size_t>(platform::Random::Shared().Range(0, static_cast<int>(pool.size())))];
            co_await SpawnInto(skill, skill.spawnedUnit, lines);
            break;
        }
        case Skill::Type::GiveBooster:
            Trigger("GiveBooster");
            for (BattleUnit* x : targets) x->SetBoosterTemplate(skill.booster);
            break;
        default:  // no battle effect; still a cast with its pop-up and wait
            break;
    }
    if (!self) co_return;
    co_await platform::WaitSeconds{skill.duration};
}

void BattleUnit::AffectTargets(const Skill& skill, const std::vector<BattleUnit*>& targets) {
    const float hc = skill.healthChange;
    const float dc = skill.damageChange;
    const platform::Vec3 from = MissilePosition();
    // Amounts are fixed now, from the values of this moment; the changes land after the flight.
    const auto amount = [&](float change, float base) { return TruncateToInt(static_cast<double>(change * base)); };
    for (BattleUnit* x : targets) {
        if (hc == 0) break;
        float base = 1;
        if (skill.type == Skill::Type::MultiplyAffect) base = static_cast<float>(x->Health());
        // NOTE: the damaging form scales with the caster's damage, the healing one with its health.
        if (skill.type == Skill::Type::MultiplySelfAffect) base = static_cast<float>(hc < 0 ? damage : health);
        if (hc < 0) {
            x->GetDamage(amount(-hc, base), from);
        } else {
            x->GetHeal(amount(hc, base), from);
        }
    }
    for (BattleUnit* x : targets) {
        if (dc == 0) break;
        float base = 1;
        if (skill.type == Skill::Type::MultiplyAffect) base = static_cast<float>(x->Damage());
        if (skill.type == Skill::Type::MultiplySelfAffect) base = static_cast<float>(damage);
        if (dc < 0) {
            x->GetDecreaseDamage(amount(-dc, base), from);
        } else {
            x->GetIncreaseDamage(amount(dc, base), from);
        }
    }
}

platform::Routine BattleUnit::SpawnInto(const Skill& skill, UnitTemplate* unitTemplate, std::vector<Line*> lines) {
    const Ref<BattleUnit> self(this);
    if (!unitTemplate || !master) co_return;
    for (Line* line : lines) {
        if (!self) co_return;
        // A full line takes no more: summons that summon again would otherwise grow it without end.
        if (line->Count() >= Limits::MaxLineSize) {
            platform::Debug::Log(fmt::format("{} summons no {}: its line is full", name, unitTemplate->name));
            continue;
        }
        auto info = MakeCreationInfo();
        info->unitTemplate = unitTemplate;
        info->belongsToPlayer = line == master->allyLine.Get();
        BattleUnit* spawned = line->battleUnitBlueprint.Instantiate(&line->gameObject());
        spawned->gameObject().SetPosition(platform::Vec3(0, 5, 0));
        spawned->Construct(info);
        if (skill.type == Skill::Type::SpawnData) {
            // A summon set to 0 health or below falls here, before it is placed.
            spawned->SetHealth(skill.spawnedHealthSelf ? health : skill.spawnedHealth);
            spawned->SetDamage(skill.spawnedDamageSelf ? damage : skill.spawnedDamage);
        } else {
            const std::int64_t step = static_cast<std::int64_t>(lvl) * lvl * expFactor + 1;
            // A unit whose factor keeps it from levelling would never reach the level, nor would one
            // asked past the level cap or whose experience is already at the top.
            const std::int32_t wanted = std::min(skill.spawnedLevel, Limits::MaxLevel);
            while (spawned->lvl < wanted && spawned->expFactor > 0 && step > 0) {
                const std::int32_t before = spawned->TotalExp();
                spawned->SetTotalExp(SaturateToInt(before + step));
                if (spawned->TotalExp() == before) break;
            }
        }
        master->spawnedUnits.emplace_back(spawned);
        co_await line->AddUnit(spawned, skill.target, this);
    }
}
