#include "shop/MenuUnit.h"

#include "model/Numbers.h"
#include "platform/Engine.h"
#include "shop/Booster.h"
#include "game/CoinManager.h"
#include "shop/DragAndDrop.h"
#include "shop/Freezable.h"
#include "shop/MasterMenu.h"
#include "shop/Selectable.h"
#include "shop/Slot.h"
#include "model/TierView.h"

// An authored holder is kept, otherwise the one on the same object is used. The link back through
// slotable lets the slot side reach this unit.
void MenuUnit::Awake() {
    if (!dragAndDrop) dragAndDrop = GetComponent<DragAndDrop>();
    if (auto* holder = dragAndDrop.Get()) holder->slotable = this;
    freezable = GetComponent<Freezable>();
    masterMenu = gameObject().engine().FindObjectOfType<MasterMenu>();
}

void MenuUnit::Construct(std::shared_ptr<UnitCreationInfo> info) {
    Unit::Construct(std::move(info));
    price = UnitPrice;
    if (auto* view = tierView.Get()) view->ChangeIconToDice();
}

bool MenuUnit::IsFrozen() const {
    const Freezable* f = freezable.Get();
    return f && f->IsFrozen();
}

void MenuUnit::SetIsFrozen(bool value) {
    if (auto* f = freezable.Get()) f->SetIsFrozen(value);
}

ITemplate* MenuUnit::Template() const { return creationInfo->unitTemplate; }

void MenuUnit::Sell() {
    if (auto* selected = Selectable::selectedUnit.Get()) selected->Unselect();
    if (auto* purse = coinManager.Get()) purse->Earn(price / 2);
    if (auto* holder = dragAndDrop.Get())
        if (Slot* cell = holder->currentSlot.Get()) cell->dragAndDrop = nullptr;
    gameObject().Destroy();
    // Its first step runs now, while the unit still exists but no longer sits in the team row.
    if (auto* master = masterMenu.Get())
        master->TrackCast(master->StartRoutine(master->UnitTradeRoutine(this, Skill::Trigger::FriendSold, Skill::Trigger::Sell)));
}

void MenuUnit::Buy() {
    if (auto* purse = coinManager.Get()) purse->Lose(price);
    SetIsFrozen(false);
    creationInfo->belongsToPlayer = true;
    if (auto* selectable = GetComponent<Selectable>()) selectable->Select();
    // The unit's own Buy cast picks its targets now, while the unit still sits in its shop cell.
    if (auto* master = masterMenu.Get())
        master->TrackCast(master->StartRoutine(master->UnitTradeRoutine(this, Skill::Trigger::FriendBought, Skill::Trigger::Buy)));
}

void MenuUnit::Merge(MenuUnit& unit) {
    // Taken before SetTotalExp, which can raise lvl; the comparison below then picks the merge or
    // the level-up effect.
    const std::int32_t levelBefore = lvl;
    SetTotalExp(SaturatingAdd(SaturatingAdd(TotalExp(), unit.TotalExp()), ExpPerMerge));

    if (affect.IsRunning()) {
        StopRoutine(affect);
        // Otherwise the interrupted effect would stay on for good.
        if (affectShown) affectShown->SetActive(false);
    }
    affectShown = lvl == levelBefore ? mergeAffect : levelUpAffect;
    affect = StartRoutine(ShowAndHideAfterSec(affectShown, EffectTime));

    if (unit.creationInfo->unitModifiers) {
        // Iterates over a copy, so the loop holds even if Modify grows the list it came from.
        const auto moved = *unit.creationInfo->unitModifiers;
        for (const UnitModifier& modifier : moved) Modify(modifier);
    }
    // The merge itself adds 1 to damage and 1 to health. If the absorbed unit had one recorded
    // +1/+1, the modifiers add 2 to each in total; its base stats are not carried over.
    Modify(UnitModifier(1, 1, true));

    // The surviving unit's own booster wins; the other's is taken only when there is none.
    if (!GetBoosterTemplate()) SetBoosterTemplate(unit.GetBoosterTemplate());
    creationInfo->boosterTemplate = GetBoosterTemplate();

    // Selecting the survivor first means the other unit's destruction no longer touches the
    // selection.
    if (auto* selectable = GetComponent<Selectable>()) selectable->Select();
    unit.gameObject().Destroy();
}

void MenuUnit::Merge(Booster& booster) {
    SetBoosterTemplate(booster.boosterTemplate);
    creationInfo->boosterTemplate = booster.boosterTemplate;
    if (auto* master = masterMenu.Get()) master->TrackCast(StartRoutine(master->EatBooster(&booster, this)));
    if (auto* selectable = GetComponent<Selectable>()) selectable->Select();
}

void MenuUnit::Modify(const UnitModifier& unitModifier) {
    creationInfo->AddModifier(unitModifier);
    SetDamage(SaturatingAdd(Damage(), unitModifier.damage));
    SetHealth(SaturatingAdd(Health(), unitModifier.health));
}

void MenuUnit::GetHeal(std::int32_t i) { SetHealth(SaturatingAdd(Health(), i)); }

// Takes the amount as a positive number: a health change of -2 arrives here as 2.
void MenuUnit::GetDamage(std::int32_t i) { SetHealth(SaturatingSub(Health(), i)); }

void MenuUnit::OnLevelReached() {
    // Nobody waits for level-up casts; several steps start several casts.
    const Skill* skill = CurrentSkill();
    if (!skill || skill->trigger != Skill::Trigger::LevelUp) return;
    const platform::RoutineHandle cast = StartRoutine(Cast(Skill::Trigger::LevelUp));
    if (auto* master = masterMenu.Get()) master->TrackCast(cast);
}

platform::Routine MenuUnit::ShowAndHideAfterSec(platform::Ref<platform::GameObject> object, float time) {
    if (object) object->SetActive(true);
    co_await platform::WaitSeconds{time};
    // Checked again because the object may have been destroyed during the wait.
    if (object) object->SetActive(false);
}
