// Trades and eating: the routines that fire the buy, sell and eat triggers of the team.
#include "game/AnalyticsManager.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/SlotCollection.h"

void MasterMenu::SellUnit(MenuUnit* menuUnit) {
    TrackCast(StartRoutine(UnitTradeRoutine(menuUnit, Skill::Trigger::FriendSold, Skill::Trigger::Sell)));
}

void MasterMenu::BuyUnit(MenuUnit* menuUnit) {
    TrackCast(StartRoutine(UnitTradeRoutine(menuUnit, Skill::Trigger::FriendBought, Skill::Trigger::Buy)));
}

platform::Routine MasterMenu::UnitTradeRoutine(platform::Ref<MenuUnit> unit, Skill::Trigger friendTrigger,
                                               Skill::Trigger targetTrigger) {
    if (targetTrigger == Skill::Trigger::Sell) SendEvent("Unit_Sell");
    if (targetTrigger == Skill::Trigger::Buy) SendEvent("Unit_Buy");
    if (auto* button = battleBtn.Get()) button->SetActive(true);

    // Runs inside Buy or Sell up to the cast's first wait: a bought unit still sits in its shop
    // cell, a sold one has already left the team row.
    if (MenuUnit* traded = unit.Get(); traded && traded->HasTrigger(targetTrigger)) co_await traded->Cast(targetTrigger);
    // The drop that started the trade completes after Buy or Sell returns; without a wait of its
    // own cast, the bought unit would not yet stand in the team when its friends pick their targets.
    co_await platform::NextFrame{};

    // Read only now, when the drop has completed; the traded unit is never among the friends.
    const auto team = TeamSnapshot();
    for (const auto& ref : team) {
        MenuUnit* x = ref.Get();
        if (!x || x == unit.Get() || !x->HasTrigger(friendTrigger)) continue;
        co_await x->Cast(friendTrigger);
    }
}

platform::Routine MasterMenu::EatBooster(Booster*, platform::Ref<MenuUnit> menuUnit) {
    // The booster eaten is already the unit's carried one, so its Eat skill goes first.
    if (MenuUnit* eater = menuUnit.Get()) {
        const platform::RoutineHandle eat = StartRoutine(eater->Cast(Skill::Trigger::Eat));
        co_await eat;
    }
    // The eater takes part too.
    const auto team = TeamSnapshot();
    for (const auto& ref : team) {
        MenuUnit* x = ref.Get();
        if (!x || !x->HasTrigger(Skill::Trigger::FriendEat)) continue;
        co_await x->Cast(Skill::Trigger::FriendEat);
    }
}
