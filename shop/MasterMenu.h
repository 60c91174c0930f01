#pragma once

#include <optional>
#include <vector>

#include "model/BoosterTemplate.h"
#include "model/Skill.h"
#include "model/UnitModifier.h"
#include "model/UnitTemplate.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "model/TemporaryStorage.h"
#include "game/TierController.h"

class Booster;
class CoinManager;
class MenuUnit;
class SkillPopUp;
class SlotCollection;

// The controller of the shop scene "Menu": builds the rows, brings back the team and the offers of
// the last visit, rolls, runs the turn-start skills, keeps the pop-ups in step with the selection,
// and hands the team and both shop rows to the battle.
class MasterMenu : public platform::Component {
public:
    static constexpr int RollPrice = 1;

    platform::Ref<SlotCollection> playerCollection;
    platform::Ref<SlotCollection> unitShopCollection;
    platform::Ref<SlotCollection> boosterShopCollection;
    platform::Ref<SkillPopUp> skillPopUpPlayer;
    platform::Ref<SkillPopUp> skillPopUpShop;
    platform::Ref<SkillPopUp> boosterPopUp;
    platform::Ref<CoinManager> coinManager;
    platform::Ref<Game::TierController> tierController;
    platform::Ref<platform::GameObject> battleBtn;
    // Shown from the battle button on: takes every press, so that nothing on the table changes
    // after the team and the rows have been handed to the battle.
    platform::Ref<platform::GameObject> tableCover;

    void Awake() override;
    void Start() override;  // the opening sequence
    void Update() override;   // saves the run once an action has come to rest
    bool Resting() const override { return !saveDue; }
    void OnDestroy() override;

    platform::Routine StartTurn();
    void ShowPopup();
    void UpdateBattleBtnVisibility();
    void Roll();
    // Ignored while the battle routine of an earlier press still runs, so the turn-end skills fire once.
    void ToBattleScene();
    bool IsGoingToBattle() const { return battleRoutine.IsRunning(); }

    // Stock generation: both redraw their row, frozen offers kept, and cost nothing.
    void GenerateUnitShop();
    void GenerateBoosterShop();

    // Trades and eating.
    platform::Routine EatBooster(Booster* booster, platform::Ref<MenuUnit> menuUnit);
    void SellUnit(MenuUnit* menuUnit);
    void BuyUnit(MenuUnit* menuUnit);
    platform::Routine UnitTradeRoutine(platform::Ref<MenuUnit> unit, Skill::Trigger friendTrigger,
                                       Skill::Trigger targetTrigger);
    // A routine of skill casts, wherever it runs: until it ends the shop is not at rest.
    void TrackCast(platform::RoutineHandle cast) { casts.push_back(std::move(cast)); }
    // Nothing under way: the opening is done, no cast runs, nothing is pressed or dragged, no battle
    // is coming.
    bool AtRest() const;
    // The team and both rows as the run state carries them: the very records the units use, and
    // snapshots of the offers, which die with this scene.
    Storage::TemporaryStorage RowsToCarry() const;

    // The template caches, filled on the first controller's creation in the process.
    static const std::optional<std::vector<UnitTemplate*>>& UnitTemplates() { return _unitTemplates; }
    static const std::optional<std::vector<BoosterTemplate*>>& BoosterTemplates() { return _boosterTemplates; }
    // Process start: no template caches. For tests.
    static void RestoreInitialValues();

private:
    platform::Routine ToBattleSceneRoutine();
    // The team's units in cell order, held weakly: a unit sold or merged meanwhile is skipped.
    std::vector<platform::Ref<MenuUnit>> TeamSnapshot() const;
    void SendEvent(const char* name) const;
    void Hide(const platform::Ref<SkillPopUp>& popUp) const;

    static std::optional<std::vector<UnitTemplate*>> _unitTemplates;
    static std::optional<std::vector<BoosterTemplate*>> _boosterTemplates;

    platform::RoutineHandle battleRoutine;
    std::vector<platform::RoutineHandle> casts;
    // Input came since the last save; the run is saved at the next rest.
    bool saveDue = false;
    std::uint64_t pointerEventsSeen = 0;
};
