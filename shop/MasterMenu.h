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
};
