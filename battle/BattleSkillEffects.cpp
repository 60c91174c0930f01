// Casting skills in battle: which skills answer an event, and what each skill type does.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/BattleUnit.h"
#include "battle/CastText.h"
#include "battle/Line.h"
#include "battle/Master.h"
#include "model/Content.h"
#include "model/Limits.h"
#include "model/Numbers.h"
#include "model/RunState.h"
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
    if (Storage::Run().coinCount < skill.necessaryGold) co_return;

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

    // The pop-up says what the cast does, so it comes once the targets are known. The text is only
    // written for a pop-up that shows it.
    const auto show = [&](const auto& text, bool pointAtTargets) {
        if (!master || !master->ShowsCasts(*this)) return;
        std::string what = text();
        std::vector<Ref<Unit>> pointed;
        if (pointAtTargets)
            for (BattleUnit* x : targets) pointed.emplace_back(x);
        master->ShowPopUp(*this, what.empty() ? skill.description : std::move(what), std::move(pointed));
    };
    const auto names = [&] {
        std::vector<std::string> all;
        for (BattleUnit* x : targets) all.push_back(x->name);
        return CastText::Names(all);
    };
    const auto none = [] { return std::string(); };  // the skill's own description
    const auto summons = [&](const UnitTemplate* unit) {
        if (!unit) return std::string();
        return fmt::format("Summons {} {}{}", unit->sprite, unit->name, lines.size() > 1 ? " on both sides" : "");
    };

    if (master) master->chronicle.Cast(*this, skill, boosterTemplate && &skill == &boosterTemplate->skill ? boosterTemplate : nullptr);

    switch (skill.type) {
        case Skill::Type::Affect:
        case Skill::Type::MultiplyAffect:
        case Skill::Type::MultiplySelfAffect: {
            // What each target will get, from the values of this moment, as AffectTargets gives it.
            std::vector<CastText::Change> changes;
            const bool shown = master && master->ShowsCasts(*this);
            for (BattleUnit* x : targets) {
                CastText::Change change;
                if (skill.healthChange != 0)
                    change.health = (skill.healthChange < 0 ? -1 : 1) * AffectAmount(skill, *x, true);
                if (skill.damageChange != 0)
                    change.damage = (skill.damageChange < 0 ? -1 : 1) * AffectAmount(skill, *x, false);
                if (master) master->chronicle.Change(*x, change.health, change.damage);
                if (shown) {
                    change.target = x->name;
                    changes.push_back(std::move(change));
                }
            }
            show([&] { return CastText::Changes(changes); }, true);
            Trigger("Cast");
            AffectTargets(skill, targets);
            break;
        }
        case Skill::Type::SpawnData:
            show([&] { return summons(skill.spawnedUnit); }, false);
            Trigger("Spawn");
            co_await SpawnInto(skill, skill.spawnedUnit, lines);
            break;
        case Skill::Type::CopyHealth:
            show(
                [&] {
                    return targets.empty() ? std::string()
                                           : fmt::format("Takes the \u2764\ufe0f of {}: {}", targets.back()->name,
                                                         targets.back()->Health());
                },
                true);
            for (BattleUnit* x : targets) SetHealth(x->Health());
            for (BattleUnit* x : targets) {
                platform::Debug::Log("{}{}", x->name, x->Health());
                if (master) master->chronicle.CopyHealth(*x);
            }
            break;
        case Skill::Type::SpawnTier: {
            Trigger("Spawn");
            const auto pool = Content::UnitTemplatesOfTier(skill.spawnedTier);
            if (pool.empty()) {
                show(none, false);
                platform::Debug::LogError(fmt::format("no unit templates in folder \"{}\" to summon from",
                                                      Content::TierFolder(skill.spawnedTier)));
                break;
            }
            // The draw stays in the shared record until the next such cast.
            skill.spawnedUnit =
                pool[static_cast<std::size_t>(Storage::Run().random.Range(0, static_cast<int>(pool.size())))];
            show([&] { return summons(skill.spawnedUnit); }, false);
            co_await SpawnInto(skill, skill.spawnedUnit, lines);
            break;
        }
        case Skill::Type::GiveBooster:
            show(
                [&] {
                    return skill.booster && !targets.empty()
                               ? fmt::format("Gives {} {} to {}", skill.booster->sprite, skill.booster->name, names())
                               : std::string();
                },
                true);
            Trigger("GiveBooster");
            for (BattleUnit* x : targets) {
                if (master) master->chronicle.GiveBooster(*x, skill.booster);
                x->SetBoosterTemplate(skill.booster);
            }
            break;
        default:  // no battle effect; still a cast with its pop-up and wait
            show(none, false);
            break;
    }
    if (!self) co_return;
    co_await platform::WaitSeconds{skill.duration};
}

std::int32_t BattleUnit::AffectAmount(const Skill& skill, const BattleUnit& target, bool onHealth) const {
    const float change = std::abs(onHealth ? skill.healthChange : skill.damageChange);
    float base = 1;
    if (skill.type == Skill::Type::MultiplyAffect) base = static_cast<float>(onHealth ? target.Health() : target.Damage());
    // NOTE: the damaging form scales with the caster's damage, the healing one with its health.
    if (skill.type == Skill::Type::MultiplySelfAffect)
        base = static_cast<float>(!onHealth || skill.healthChange < 0 ? damage : health);
    return ScaledChange(change, base);
}

void BattleUnit::AffectTargets(const Skill& skill, const std::vector<BattleUnit*>& targets) {
    const float hc = skill.healthChange;
    const float dc = skill.damageChange;
    const platform::Vec3 from = MissilePosition();
    // Amounts are fixed now, from the values of this moment; the changes land after the flight.
    for (BattleUnit* x : targets) {
        if (hc == 0) break;
        if (hc < 0) {
            x->GetDamage(AffectAmount(skill, *x, true), from);
        } else {
            x->GetHeal(AffectAmount(skill, *x, true), from);
        }
    }
    for (BattleUnit* x : targets) {
        if (dc == 0) break;
        if (dc < 0) {
            x->GetDecreaseDamage(AffectAmount(skill, *x, false), from);
        } else {
            x->GetIncreaseDamage(AffectAmount(skill, *x, false), from);
        }
    }
}

platform::Routine BattleUnit::SpawnInto(const Skill& skill, UnitTemplate* unitTemplate, std::vector<Line*> lines) {
    const Ref<BattleUnit> self(this);
    if (!unitTemplate || !master) co_return;
    // A unit with no place would stand outside every line and still be greeted by its friends, whose
    // greetings may summon again: nothing would ever stop it.
    if (!Line::PlacesSummons(skill.target)) {
        platform::Debug::Log(fmt::format("{} summons no {}: target {} gives it no place in a line", name,
                                         unitTemplate->name, NameIn(SkillTargetNames, skill.target)));
        co_return;
    }
    for (Line* line : lines) {
        if (!self) co_return;
        // A full line takes no more: summons that summon again would otherwise grow it without end.
        const bool playerLine = line == master->allyLine.Get();
        if (line->Room() == 0) {
            platform::Debug::Log(fmt::format("{} summons no {}: its line is full", name, unitTemplate->name));
            master->chronicle.NoRoom(*this, {unitTemplate, playerLine});
            continue;
        }
        auto info = MakeCreationInfo();
        info->unitTemplate = unitTemplate;
        info->belongsToPlayer = playerLine;
        BattleUnit* spawned = line->battleUnitBlueprint.Instantiate(&line->gameObject());
        spawned->gameObject().SetPosition(platform::Vec3(0, 5, 0));
        spawned->Construct(info);
        if (skill.type == Skill::Type::SpawnData) {
            const std::int32_t summonHealth = skill.spawnedHealthSelf ? health : skill.spawnedHealth;
            const std::int32_t summonDamage = skill.spawnedDamageSelf ? damage : skill.spawnedDamage;
            master->chronicle.Summon(*this, {unitTemplate, playerLine}, summonHealth, summonDamage);
            // A summon set to 0 health or below falls here, before it is placed.
            spawned->SetHealth(summonHealth);
            spawned->SetDamage(summonDamage);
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
            master->chronicle.Summon(*this, {unitTemplate, playerLine}, spawned->Health(), spawned->Damage());
        }
        master->spawnedUnits.emplace_back(spawned);
        co_await line->AddUnit(spawned, skill.target, this);
    }
}
