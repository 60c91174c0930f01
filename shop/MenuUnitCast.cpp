// Shop skill casts: which skills a shop unit casts on a trigger, and what every skill type does in the shop.
#include <algorithm>
#include <vector>

#include "model/Numbers.h"
#include "model/RunState.h"
#include "platform/ui/Animator.h"
#include "game/CoinManager.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/SlotCollection.h"

namespace {

// In the shop only the stat changes act on targets; every other skill (gain gold, gain experience,
// restock the boosters, or no shop effect at all) is authored without a target and picks none.
bool PicksTargetsInTheShop(Skill::Type type) {
    switch (type) {
        case Skill::Type::Affect:
        case Skill::Type::MultiplyAffect:
        case Skill::Type::MultiplySelfAffect:
        case Skill::Type::MultiplyEat: return true;
        default: return false;
    }
}

}  // namespace

void MenuUnit::CastContext::Refresh() {
    if (MenuUnit* c = caster.Get()) {
        booster = c->GetBoosterTemplate();
        ownSkill = c->CurrentSkill();
        health = c->Health();
        damage = c->Damage();
    }
}

platform::Routine MenuUnit::Cast(Skill::Trigger trigger) {
    // NOTE: the unit may be destroyed during a wait below (sold, merged away); from then on the
    // context holds what is left of it, and `this` is not touched again.
    CastContext context{this, coinManager, masterMenu};
    context.Refresh();

    if (context.booster && context.booster->skill.trigger == trigger)
        co_await InnerCast(context.booster->skill, context);
    context.Refresh();
    if (context.ownSkill && context.ownSkill->trigger == trigger) co_await InnerCast(*context.ownSkill, context);
}

platform::Routine MenuUnit::InnerCast(const Skill& skill, CastContext& context) {
    CoinManager* purse = context.coinManager.Get();
    if (!purse || !purse->AtLeast(skill.necessaryGold)) co_return;
    if (skill.lostBattle && !Storage::Run().playerInfo.lostBattle) co_return;

    // Everything up to the wait runs in one step, so a caster present now stays present until the wait.
    MenuUnit* caster = context.caster.Get();
    MasterMenu* master = context.masterMenu.Get();

    std::vector<MenuUnit*> targets;
    if (master && PicksTargetsInTheShop(skill.type)) {
        std::vector<MenuUnit*> shopTargets, teamTargets;
        if (auto* row = master->unitShopCollection.Get()) shopTargets = row->GetUnits(skill.target, skill.count, caster);
        if (auto* row = master->playerCollection.Get()) teamTargets = row->GetUnits(skill.target, skill.count, caster);
        switch (skill.side) {
            case Skill::Side::Ally: targets = teamTargets; break;
            case Skill::Side::Enemy: targets = shopTargets; break;
            case Skill::Side::All:
                targets = teamTargets;
                for (MenuUnit* unit : shopTargets)
                    if (std::find(targets.begin(), targets.end(), unit) == targets.end()) targets.push_back(unit);
                break;
        }
    }

    const UnitModifier modifier(skill);
    const float hc = skill.healthChange, dc = skill.damageChange, f = skill.factor;
    auto castAnimation = [&] {
        if (caster)
            if (auto* a = caster->animator.Get()) a->SetTrigger("Cast");
    };
    auto appendModifier = [&] {
        for (MenuUnit* t : targets) t->creationInfo->AddModifier(modifier);
    };
    // The caster's values are read afresh for every target; a gone caster keeps its last ones.
    auto casterHealth = [&] { return caster ? caster->Health() : context.health; };
    auto casterDamage = [&] { return caster ? caster->Damage() : context.damage; };

    switch (skill.type) {
        case Skill::Type::Affect:
            castAnimation();
            appendModifier();
            for (MenuUnit* t : targets) {
                if (hc < 0) t->GetDamage(TruncateToInt(-hc));
                if (hc > 0) t->GetHeal(TruncateToInt(hc));
            }
            for (MenuUnit* t : targets) t->SetDamage(SaturatingAdd(t->Damage(), TruncateToInt(dc)));
            if (skill.shopFuture) Storage::Run().shopsModifiers.push_back(modifier);
            break;
        case Skill::Type::MultiplyAffect:
            castAnimation();
            appendModifier();
            for (MenuUnit* t : targets) {
                if (hc < 0) t->SetHealth(SaturatingSub(t->Health(), ScaledChange(-hc, static_cast<float>(t->Health()))));
                if (hc > 0) t->SetHealth(SaturatingAdd(t->Health(), ScaledChange(hc, static_cast<float>(t->Health()))));
            }
            for (MenuUnit* t : targets)
                t->SetDamage(SaturatingAdd(t->Damage(), ScaledChange(dc, static_cast<float>(t->Damage()))));
            break;
        case Skill::Type::MultiplySelfAffect:
            castAnimation();
            appendModifier();
            // A negative health change scales with the caster's damage, a positive one with its health.
            for (MenuUnit* t : targets) {
                if (hc < 0) t->SetHealth(SaturatingSub(t->Health(), ScaledChange(-hc, static_cast<float>(casterDamage()))));
                if (hc > 0) t->SetHealth(SaturatingAdd(t->Health(), ScaledChange(hc, static_cast<float>(casterHealth()))));
            }
            for (MenuUnit* t : targets)
                t->SetDamage(SaturatingAdd(t->Damage(), ScaledChange(dc, static_cast<float>(casterDamage()))));
            break;
        case Skill::Type::MultiplyEat: {
            // Repeats the carried booster's change. Without a booster there is nothing to repeat.
            const BoosterTemplate* carried = caster ? caster->GetBoosterTemplate() : context.booster;
            if (!carried) break;
            const Skill& eaten = carried->skill;
            const float extra = f - 1;
            castAnimation();
            appendModifier();
            for (MenuUnit* t : targets) {
                if (eaten.healthChange < 0) t->SetHealth(SaturatingSub(t->Health(), ScaledChange(-eaten.healthChange, extra)));
                if (eaten.healthChange > 0) t->SetHealth(SaturatingAdd(t->Health(), ScaledChange(eaten.healthChange, extra)));
            }
            for (MenuUnit* t : targets) t->SetDamage(SaturatingAdd(t->Damage(), ScaledChange(eaten.damageChange, extra)));
            break;
        }
        case Skill::Type::Experience:
            if (caster) caster->SetTotalExp(SaturatingAdd(caster->TotalExp(), skill.expValue));
            break;
        case Skill::Type::GainGold:
            purse->Earn(skill.goldValue);
            break;
        case Skill::Type::ResetBoostersShop:
            if (master) master->GenerateBoosterShop();
            break;
        case Skill::Type::None:
        case Skill::Type::SpawnData:
        case Skill::Type::CopyHealth:
        case Skill::Type::SpawnTier:
        case Skill::Type::GiveBooster:
            break;
    }

    // Every type waits, also the ones without an effect in the shop.
    co_await platform::WaitSeconds{skill.duration};
}
