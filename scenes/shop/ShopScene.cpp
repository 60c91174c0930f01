// The shop scene "Menu": a tavern table with the team row, the two shop rows, the bin and the
// freezer, the purse and the run counters in the header, the tier schedule, the buttons and the
// pop-ups. Units wear the same card as in battle; the shop adds a name plate and a price tag.
#include <string>

#include "game/CoinManager.h"
#include "game/GetRewardPanel.h"
#include "game/TierController.h"
#include "game/UnitDetail.h"
#include "model/Content.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "scenes/DetailCard.h"
#include "scenes/Drawn.h"
#include "scenes/GameScenes.h"
#include "scenes/RunPanels.h"
#include "scenes/ScreenBuilders.h"
#include "scenes/WorldBuilders.h"
#include "scenes/shop/ShopCards.h"
#include "scenes/shop/ShopLayout.h"
#include "scenes/shop/ShopScreen.h"
#include "scenes/shop/ShopTable.h"
#include "shop/Coach.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUI.h"
#include "shop/MenuUnit.h"
#include "shop/Selectable.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using namespace shopscene;

void BuildShopScene(Engine& engine) {
    auto* camera = engine.CreateObject("Main Camera")->AddComponent<platform::Camera>();
    camera->orthographicSize = CameraSize;

    // First, so that every unit and booster lies over it for presses.
    const float tableWidth = 2 * CameraSize * 16 / 9, tableHeight = 2 * CameraSize;
    GameObject* background = world::Make("Background", nullptr);
    background->AddComponent<platform::PressArea>()->size = {tableWidth, tableHeight};
    background->AddComponent<Menu::Interfaces::Deselector>();
    const bool drawn = Drawn();
    if (drawn) {
        world::MakeShape("Table", background, "rect", {}, {tableWidth, tableHeight}, TableColor, -10);
        BuildTable();
        MakeBoard("TeamBoard", "Team", TeamRowAt, TeamCells);
        MakeBoard("ShopBoard", "Shop", UnitShopRowAt, UnitOffers);
        MakeBoard("BoosterBoard", "Boosters", BoosterShopRowAt, BoosterOffers);
    }

    GameObject* canvas = screen::MakeCanvas("Canvas", 0);
    const Vec2 screen = engine.screenSize;

    // The header: the purse at the left, the run's counters at the right.
    if (drawn) {
        screen::MakeShape("Header", canvas, "rect", {screen.x / 2, screen.y - 26}, {screen.x, 52}, HeaderColor, 1);
        screen::MakeShape("HeaderEdge", canvas, "rect", {screen.x / 2, screen.y - 53}, {screen.x, 3}, palette::RimColor, 1);
    }
    GameObject* purseObject = screen::Make("Coins", canvas, {0, 0});
    auto* purse = purseObject->AddComponent<CoinManager>();
    const RunSettings& settings = Content::Settings();
    purse->count = settings.startingCoins;
    purse->notEnoughTime = NotEnoughTime;
    if (drawn) {
        purse->coinDisplay = MakeCounter("Count", purseObject, {114, screen.y - 26}, "🪙", "Coins", "0", 190);
        purse->coinDisplay->color = palette::PriceColor;
        auto* tierReadout = screen::Make("TierReadout", canvas)->AddComponent<TierReadout>();
        tierReadout->label = screen::MakeLabel("ShopTier", canvas, "", {screen.x / 2 - 90, screen.y - 26}, 22, {240, 36});
        tierReadout->label->color = palette::TitleColor;
        tierReadout->label->sortingOrder = 3;
    }

    platform::TextLabel* notice = screen::MakeLabel("NotEnough", canvas, "🪙 Not enough coins!", {470, 384}, 24, {340, 44});
    notice->sortingOrder = 31;
    screen::MakeShape("Back", &notice->gameObject(), "roundrect", {}, {340, 46}, palette::WarnColor, 30);
    notice->gameObject().SetActive(false);
    purse->notEnoughText = notice;

    // The rows, the bin and the freezer. Cells are made by the controller on the first frame.
    SlotCollection* team = MakeRow("TeamRow", TeamRowAt, TeamCells, false, purse, MenuUnitBlueprint(), CellColor);
    SlotCollection* unitShop = MakeRow("UnitShopRow", UnitShopRowAt, UnitOffers, true, purse, MenuUnitBlueprint(), CellColor);
    SlotCollection* boosterShop =
        MakeRow("BoosterShopRow", BoosterShopRowAt, BoosterOffers, true, purse, BoosterBlueprint(), BoosterCellColor);
    MakeSingleSlot("Bin", BinAt, Slot::Type::Bin, "🗑️", "Sell +1 🪙", Color::FromRgba(0xa8773cff), purse);
    MakeSingleSlot("Freezer", FreezerAt, Slot::Type::Freezer, "❄️", "Freeze", Color::FromRgba(0x8fd0f0ff), purse);

    // The tier schedule and its pop-up, which closes when pressed.
    auto* tiers = world::Make("TierController", nullptr)->AddComponent<Game::TierController>();
    for (std::size_t i = 0; i < settings.tierSchedule.size(); ++i)
        tiers->timeSpritePairs.push_back({settings.tierSchedule[i], TierPictures[i % TierPictures.size()]});
    const Vec2 tierSize{460, 300};
    GameObject* tierPopup = screen::Make("TierPopup", canvas, {screen.x / 2 - 170, screen.y / 2 + 20});
    auto* closer = tierPopup->AddComponent<PointerBlocked>();
    closer->size = tierSize;
    // "Tap to go on": a press anywhere else closes it too. One on the table goes no further, one on a
    // button (Battle) still presses it.
    screen::MakePressBlocker(tierPopup)->coversControls = false;
    tierPopup->AddComponent<HidesOnAnyPress>();
    if (drawn) {
        auto* tierPanel = tierPopup->AddComponent<platform::Image>();
        tierPanel->size = tierSize;
        tierPanel->color = palette::PopUpColor;
        tierPanel->sortingOrder = 40;
        screen::MakeFrame(tierPopup, tierSize, palette::RimColor, 4, 40);
        screen::MakeShape("Glow", tierPopup, "glow", {0, 40}, {260, 200}, Color::FromRgba(0xffd86a50), 40);
        platform::TextLabel* tierTitle = screen::MakeLabel("Title", tierPopup, "New recruits arrive!", {0, 118}, 28, {420, 40});
        tierTitle->color = palette::TitleColor;
        tierTitle->sortingOrder = 41;
        tiers->tierImage = screen::MakeImage("Picture", tierPopup, "", {0, 36}, {104, 104});
        tiers->tierImage->sortingOrder = 41;
    }
    // Read back for the pop-up's analytics event, so it is made with a screen or without.
    tiers->tierLabel = screen::MakeLabel("Tier", tierPopup, "Tier {0}", {0, -46}, 34, {300, 46});
    tiers->tierLabel->sortingOrder = 41;
    if (drawn) {
        tiers->turnLabel = screen::MakeLabel("Turn", tierPopup, "Turn {0}", {0, -86}, 22, {300, 34});
        tiers->turnLabel->color = palette::MutedTextColor;
        tiers->turnLabel->sortingOrder = 41;
        platform::TextLabel* tapHint = screen::MakeLabel("Hint", tierPopup, "Tap to go on", {0, -124}, 22, {300, 30});
        tapHint->color = palette::MutedTextColor;
        tapHint->sortingOrder = 41;
    }
    tierPopup->SetActive(false);
    tiers->popup = tierPopup;

    // The controller.
    auto* master = world::Make("MasterMenu", nullptr)->AddComponent<MasterMenu>();
    master->playerCollection = team;
    master->unitShopCollection = unitShop;
    master->boosterShopCollection = boosterShop;
    // The description pop-ups, in the column at the right; a unit's and its booster's show together.
    // They only tell what the cards carry.
    if (drawn) {
        platform::TextLabel* readHint =
            screen::MakeLabel("ReadHint", canvas, "Tap a card to read all about it", {1100, 338}, 22, {310, 60});
        readHint->color = palette::MutedTextColor;
        Game::UnitDetail* full = cards::BuildModalDetailCard(screen::MakeCanvas("DetailCanvas", DetailCanvasOrder), screen);
        master->skillPopUpPlayer = MakeDetailPopUp("SkillPopUpPlayer", canvas, DetailAt, DetailSize, full);
        master->skillPopUpShop = MakeDetailPopUp("SkillPopUpShop", canvas, DetailAt, DetailSize, full);
        master->boosterPopUp = MakePopUp("BoosterPopUp", canvas, {1100, 504}, {320, 124});
    }
    master->coinManager = purse;
    master->tierController = tiers;

    // The buttons along the bottom: roll under the offers, the selection's own button beside it,
    // battle at the right under the pop-ups.
    auto* ui = screen::Make("MenuUI", canvas)->AddComponent<MenuUI>();
    const platform::Ref<MasterMenu> masterRef(master);
    const platform::Ref<MenuUI> uiRef(ui);
    const Vec2 buttonSize{210, 84};
    platform::Button* roll = screen::MakeButton("RollButton", canvas, "🎲 Roll  1 🪙", {210, 56}, buttonSize);
    if (drawn) {
        auto* rollCost = roll->gameObject().AddComponent<Affordable>();
        rollCost->price = MasterMenu::RollPrice;
        rollCost->label = roll->gameObject().Find("Caption")->GetComponent<platform::TextLabel>();
        rollCost->labelColor = palette::TextColor;
        rollCost->face = roll->GetComponent<platform::Image>();
        rollCost->faceColor = palette::ButtonColor;
        // Coins from a sale fly from the bin to the purse.
        auto* flight = screen::Make("CoinFlight", canvas)->AddComponent<CoinFlight>();
        flight->from = OnScreen(screen, BinAt);
        flight->to = purse->coinDisplay->gameObject().Position();
    }
    roll->AddListener([masterRef] {
        if (masterRef) masterRef->Roll();
        Coach::Learnt(Coach::Lesson::Roll);
    });
    platform::Button* battle =
        screen::MakeColoredButton("BattleButton", canvas, "⚔️ Battle!", {1090, 56}, {300, 84}, palette::GoodColor, 30);
    // With nobody on the team a battle is a lost heart: the button asks first.
    GameObject* confirm = BuildEmptyTeamConfirm(screen, masterRef);
    const platform::Ref<GameObject> confirmRef = confirm;
    battle->AddListener([masterRef, confirmRef] {
        if (!masterRef) return;
        if (masterRef->playerCollection && masterRef->playerCollection->Units().empty() && confirmRef) {
            confirmRef->SetActive(true);
            return;
        }
        masterRef->ToBattleScene();
    });
    battle->gameObject().SetActive(false);  // shown once the team has a unit
    master->battleBtn = &battle->gameObject();
    GameObject* cover = screen::Make("TableCover", canvas);
    screen::MakePressBlocker(cover);
    cover->SetActive(false);
    master->tableCover = cover;

    ui->sellBtn = screen::MakeColoredButton("SellButton", canvas, "🪙 Sell  +1", {460, 56}, buttonSize, SellColor);
    ui->freezeBtn = screen::MakeColoredButton("FreezeButton", canvas, "❄️ Freeze", {690, 56}, buttonSize, palette::CoolColor);
    ui->unfreezeBtn = screen::MakeColoredButton("UnfreezeButton", canvas, "🔥 Unfreeze", {690, 56}, buttonSize, UnfreezeColor);
    for (platform::Button* button : {ui->sellBtn.Get(), ui->freezeBtn.Get(), ui->unfreezeBtn.Get()})
        MenuUI::SetShown(button, false);
    ui->sellBtn->AddListener([uiRef] {
        if (uiRef) uiRef->Sell();
    });
    for (platform::Button* button : {ui->freezeBtn.Get(), ui->unfreezeBtn.Get()})
        button->AddListener([uiRef] {
            if (uiRef) uiRef->Freeze();
        });

    if (drawn) {
        ui->hearts = MakeCounter("Hearts", canvas, {screen.x - 494, screen.y - 26}, "❤️", "Hearts", "5", 176);
        ui->time = MakeCounter("Time", canvas, {screen.x - 316, screen.y - 26}, "⏳", "Turn", "1", 160);
        ui->win = MakeCounter("Win", canvas, {screen.x - 120, screen.y - 26}, "🏆", "Wins", "0/10", 200);
    }

    BuildCoach(screen, masterRef);
    if (drawn) {
        // The front of the line: the leftmost cell fights first.
        platform::TextLabel* front = world::MakeLabel("FrontMark", nullptr, "▲ Front: fights first",
                                                      TeamRowAt + Vec3{1.5f, -1.42f}, 22, {4.8f, 0.36f});
        front->align = platform::TextAlign::Left;
        front->oneLine = true;
        front->color = palette::TitleColor;
        front->sortingOrder = -7;
    }

    // The menu, and the run summary it opens when the run is abandoned here: the team on the table.
    GetRewardPanel* summary = BuildRunSummary(screen::MakeCanvas("RunSummaryCanvas", RunSummaryOrder), screen);
    summary->finalTeam = [masterRef] {
        GetRewardPanel::Team team;
        if (masterRef && masterRef->playerCollection)
            for (MenuUnit* unit : masterRef->playerCollection->Units()) team.push_back(unit->creationInfo);
        return team;
    };
    BuildRunMenu(screen, {screen.x - 54, screen.y - 104}, RunMenuOrder, summary);
}

