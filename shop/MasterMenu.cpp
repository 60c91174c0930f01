#include "shop/MasterMenu.h"

#include "game/SavedRun.h"
#include "game/SkillPopUp.h"
#include "game/AnalyticsManager.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SaveStore.h"
#include "shop/DragAndDrop.h"
#include "shop/Booster.h"
#include "shop/Coach.h"
#include "game/CoinManager.h"
#include "shop/MenuUnit.h"
#include "shop/Selectable.h"
#include "shop/SlotCollection.h"

std::optional<std::vector<UnitTemplate*>> MasterMenu::_unitTemplates;
std::optional<std::vector<BoosterTemplate*>> MasterMenu::_boosterTemplates;

void MasterMenu::RestoreInitialValues() {
    _unitTemplates.reset();
    _boosterTemplates.reset();
}

void MasterMenu::Awake() {
    // Filled once per process: a later controller finds the caches set and keeps them until
    // RestoreInitialValues empties them.
    if (!_unitTemplates) _unitTemplates = Content::UnitTemplates();
    if (!_boosterTemplates) _boosterTemplates = Content::BoosterTemplates();
}

void MasterMenu::OnDestroy() { Selectable::OnSelected.Remove(this); }

void MasterMenu::SendEvent(const char* name) const {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->SendEvent(name);
}

void MasterMenu::Start() {
    Selectable::OnSelected.Add(this, [this] { ShowPopup(); });

    for (const auto& row : {playerCollection, unitShopCollection, boosterShopCollection})
        if (auto* collection = row.Get()) collection->CreateUnitCells();

    // A resumed shop comes back as it rested, in the middle of its turn: its one-battle modifiers
    // are this turn's, and its opening has been played.
    const bool resuming = std::exchange(Storage::Run().resumingShop, false);
    const Storage::TemporaryStorage& carried = Storage::Run().temporaryStorage;
    if (carried.creationInfos) {
        auto& infos = *carried.creationInfos;
        for (const auto& info : infos) {
            if (!info) continue;
            if (!resuming) info->RemoveOneBattleModifiers();
            info->belongsToPlayer = true;
        }
        // Entry i goes to cell i, so the team comes back in the cells it left.
        if (auto* row = playerCollection.Get()) row->LoadUnits(infos);
    }
    if (carried.unitShop) {
        std::vector<std::shared_ptr<UnitCreationInfo>> infos;
        std::vector<bool> frozen;
        for (const auto& offer : *carried.unitShop) {
            infos.push_back(offer.creationInfo);
            frozen.push_back(offer.creationInfo && offer.isFrozen);
        }
        if (auto* row = unitShopCollection.Get()) row->LoadUnits(infos, frozen);

        std::vector<BoosterTemplate*> templates;
        frozen.clear();
        if (carried.boosterShop) {
            for (const auto& offer : *carried.boosterShop) {
                templates.push_back(offer.boosterTemplate);
                frozen.push_back(offer.boosterTemplate && offer.isFrozen);
            }
        }
        if (auto* row = boosterShopCollection.Get()) row->LoadBoosters(templates, frozen);
    }

    if (resuming) {
        if (auto* purse = coinManager.Get()) purse->readyToBuy = true;
        UpdateBattleBtnVisibility();
        return;
    }
    Storage::SavedRun::Keep(Storage::Rest::Turn);
    // The purse is not ready yet, so this roll is free; it still needs a coin and still reports.
    Roll();
    if (auto* purse = coinManager.Get()) purse->readyToBuy = true;
    // The turn's first rest is once its turn-start skills are done.
    saveDue = platform::SaveStore::Current().Keeps();
    TrackCast(StartRoutine(StartTurn()));
    if (auto* tiers = tierController.Get()) tiers->TryShowPopup();
    UpdateBattleBtnVisibility();
    SendEvent("LevelStart");
}

std::vector<platform::Ref<MenuUnit>> MasterMenu::TeamSnapshot() const {
    std::vector<platform::Ref<MenuUnit>> team;
    if (auto* row = playerCollection.Get())
        for (MenuUnit* unit : row->Units()) team.emplace_back(unit);
    return team;
}

platform::Routine MasterMenu::StartTurn() {
    // The list is the one read now; a unit sold or merged before its turn is skipped.
    const auto team = TeamSnapshot();
    for (const auto& ref : team) {
        MenuUnit* unit = ref.Get();
        if (!unit) continue;
        // Awaited one at a time, so a unit's cast ends before the next unit's begins.
        co_await unit->Cast(Skill::Trigger::StartTurn);
    }
}

void MasterMenu::Hide(const platform::Ref<SkillPopUp>& popUp) const {
    if (auto* p = popUp.Get()) p->gameObject().SetActive(false);
}

void MasterMenu::ShowPopup() {
    if (!skillPopUpPlayer && !skillPopUpShop && !boosterPopUp) return;  // a scene without them
    Selectable* selected = Selectable::selectedUnit.Get();
    if (!selected) {
        Hide(skillPopUpPlayer);
        Hide(boosterPopUp);
        return;
    }
    // A selected unit fills one of the two skill pop-ups, chosen by whose it is, and closes the
    // other; the booster pop-up shows only if the unit carries a booster.
    if (auto* unit = selected->GetComponent<MenuUnit>()) {
        const bool team = unit->creationInfo->belongsToPlayer;
        if (auto* popUp = (team ? skillPopUpPlayer : skillPopUpShop).Get()) popUp->Show(unit->CurrentSkill(), *unit, false);
        Hide(team ? skillPopUpShop : skillPopUpPlayer);
        if (BoosterTemplate* carried = unit->GetBoosterTemplate()) {
            if (auto* popUp = boosterPopUp.Get()) popUp->Show(carried);
        } else {
            Hide(boosterPopUp);
        }
        return;
    }
    if (auto* booster = selected->GetComponent<Booster>()) {
        Hide(skillPopUpPlayer);
        Hide(skillPopUpShop);
        if (auto* popUp = boosterPopUp.Get()) popUp->Show(booster->boosterTemplate);
    }
}

void MasterMenu::UpdateBattleBtnVisibility() {
    // Nothing ever hides the button again.
    auto* row = playerCollection.Get();
    if (row && !row->Units().empty())
        if (auto* button = battleBtn.Get()) button->SetActive(true);
}

void MasterMenu::Roll() {
    CoinManager* purse = coinManager.Get();
    // With no purse or fewer than RollPrice coins nothing changes: no event, no redraw. This holds
    // for the opening roll too, which then leaves the loaded offers as they are.
    if (!purse || !purse->AtLeast(RollPrice)) return;
    SendEvent("Roll");
    purse->Lose(RollPrice);
    GenerateBoosterShop();
    GenerateUnitShop();
}

void MasterMenu::ToBattleScene() {
    if (battleRoutine.IsRunning()) return;
    Coach::Learnt(Coach::Lesson::Battle);
    if (auto* cover = tableCover.Get()) cover->SetActive(true);
    battleRoutine = StartRoutine(ToBattleSceneRoutine());
}

platform::Routine MasterMenu::ToBattleSceneRoutine() {
    SendEvent("OnClick_StartBattle");
    const auto team = TeamSnapshot();
    for (const auto& ref : team) {
        MenuUnit* unit = ref.Get();
        if (!unit) continue;
        co_await unit->Cast(Skill::Trigger::EndTurn);
    }
    Selectable::OnSelected.Remove(this);

    Storage::Run().temporaryStorage = RowsToCarry();
    const int wait = Storage::Run().random.Range(2, 4);
    // The battle has started: a run killed from here on, in the wait or in the battle, plays it
    // again from this state.
    Storage::SavedRun::Keep(Storage::Rest::Battle);
    co_await platform::WaitSeconds{static_cast<double>(wait)};
    gameObject().engine().LoadScene("Battle");
}

Storage::TemporaryStorage MasterMenu::RowsToCarry() const {
    using Storage::ShopOfferSnapshot;
    Storage::TemporaryStorage carried;
    // The very records the units use, so whatever the turn-end skills added goes along.
    std::vector<std::shared_ptr<UnitCreationInfo>> infos;
    if (auto* row = playerCollection.Get())
        for (ISlotable* content : row->Contents()) {
            auto* unit = UnitIn(content);
            infos.push_back(unit ? unit->creationInfo : nullptr);
        }
    carried.creationInfos = std::move(infos);

    // Snapshots, not the offers themselves: the offers die with this scene.
    std::vector<ShopOfferSnapshot> units;
    if (auto* row = unitShopCollection.Get())
        for (ISlotable* content : row->Contents()) {
            auto* unit = UnitIn(content);
            units.push_back(unit ? ShopOfferSnapshot::ForUnit(unit->creationInfo, unit->IsFrozen()) : ShopOfferSnapshot::Empty());
        }
    carried.unitShop = std::move(units);

    std::vector<ShopOfferSnapshot> boosters;
    if (auto* row = boosterShopCollection.Get())
        for (ISlotable* content : row->Contents()) {
            auto* booster = BoosterIn(content);
            boosters.push_back(booster ? ShopOfferSnapshot::ForBooster(booster->boosterTemplate, booster->IsFrozen())
                                       : ShopOfferSnapshot::Empty());
        }
    carried.boosterShop = std::move(boosters);
    return carried;
}

bool MasterMenu::AtRest() const {
    if (!coinManager || !coinManager->readyToBuy || IsGoingToBattle()) return false;
    // A press under way is an action begun: a button acts on its release.
    if (gameObject().engine().input.PointerHeld()) return false;
    for (const auto& cast : casts)
        if (cast.IsRunning()) return false;
    for (const DragAndDrop* holder : gameObject().engine().FindObjectsOfType<DragAndDrop>())
        if (holder->IsDragging()) return false;
    // A booster eaten or a unit merged this tick still stands in its cell until the tick ends.
    for (const auto& row : {playerCollection, unitShopCollection, boosterShopCollection})
        if (const auto* collection = row.Get())
            for (ISlotable* content : collection->Contents()) {
                const platform::Component* thing = UnitIn(content);
                if (!thing) thing = BoosterIn(content);
                if (thing && thing->gameObject().IsDestroying()) return false;
            }
    return true;
}

void MasterMenu::Update() {
    const std::uint64_t events = gameObject().engine().input.PointerEventCount();
    if (events != pointerEventsSeen) {
        pointerEventsSeen = events;
        saveDue = platform::SaveStore::Current().Keeps();
    }
    if (!saveDue || !AtRest()) return;
    saveDue = false;
    std::erase_if(casts, [](const platform::RoutineHandle& cast) { return !cast.IsRunning(); });
    const Storage::TemporaryStorage rows = RowsToCarry();
    Storage::SavedRun::Keep(Storage::Rest::Shop, &rows);
}
