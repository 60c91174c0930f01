// The shop scene "Menu": the team row, the two shop rows, the bin and the freezer, the purse, the tier
// schedule, the buttons, labels and pop-ups. Structure and numbers only; the look comes later.
#include <string>
#include <vector>

#include "battle/Appearance.h"
#include "battle/SkillPopUp.h"
#include "frontend/BoosterParticleController.h"
#include "platform/Blueprint.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "scenes/GameScenes.h"
#include "shop/Booster.h"
#include "shop/CoinManager.h"
#include "shop/DragAndDrop.h"
#include "shop/Freezable.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUI.h"
#include "shop/MenuUnit.h"
#include "shop/Selectable.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"
#include "shop/TierController.h"
#include "shop/TierView.h"

using platform::Engine;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// [SECTION] Authored numbers. World units: the camera shows 10 units of height.
constexpr int StartingCoins = 10;
constexpr float NotEnoughTime = 1.5f;
constexpr float CameraSize = 5;

constexpr int TeamCells = 5;
constexpr int UnitOffers = 3;
constexpr int BoosterOffers = 2;
constexpr float CellSpacing = 1.6f;  // drop circles of radius 0.5 never touch
const Vec3 TeamRowAt{-3.2f, 0.6f};
const Vec3 UnitShopRowAt{-4.8f, -2.6f};
const Vec3 BoosterShopRowAt{1.6f, -2.6f};
const Vec3 BinAt{6.4f, 0.6f};
const Vec3 FreezerAt{6.4f, -2.6f};

// Turns on which the maximum tier rises by one.
// One rise per tier the roster has: tiers 2, 3 and 4 open on turns 3, 5 and 7.
const std::vector<int> TierSchedule{3, 5, 7};

const std::vector<std::string> DiceIcons{"⚀", "⚁", "⚂", "⚃", "⚄", "⚅"};
const std::vector<std::string> LevelIcons{"1️⃣", "2️⃣", "3️⃣", "4️⃣", "5️⃣", "6️⃣"};
const std::vector<std::string> TierPictures{"2️⃣", "3️⃣", "4️⃣", "5️⃣", "6️⃣"};

const platform::Color DamageColor = platform::Color::FromRgba(0xe04040ff);
const platform::Color HealColor = platform::Color::FromRgba(0x40c040ff);
const platform::Color PanelColor = platform::Color::FromRgba(0x2a2438e0);

// [SECTION] Small builders.
GameObject* Make(const std::string& name, GameObject* parent, Vec3 at = {}) {
    GameObject* object = Engine::Current().CreateObject(name, parent);
    object->localPosition = at;
    return object;
}

platform::Sprite* MakeSprite(const std::string& name, GameObject* parent, const std::string& picture, Vec3 at = {},
                             float size = 1, int order = 0) {
    auto* sprite = Make(name, parent, at)->AddComponent<platform::Sprite>();
    sprite->picture = picture;
    sprite->size = {size, size};
    sprite->sortingOrder = order;
    return sprite;
}

platform::TextLabel* MakeLabel(const std::string& name, GameObject* parent, const std::string& text, Vec3 at = {},
                               float fontSize = 24, Vec2 size = {200, 40}) {
    auto* label = Make(name, parent, at)->AddComponent<platform::TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->size = size;
    return label;
}

platform::Button* MakeButton(const std::string& name, GameObject* canvas, const std::string& caption, Vec3 at,
                             Vec2 size = {160, 56}) {
    GameObject* object = Make(name, canvas, at);
    auto* image = object->AddComponent<platform::Image>();
    image->size = size;
    image->color = PanelColor;
    auto* button = object->AddComponent<platform::Button>();
    button->size = size;
    MakeLabel("Caption", object, caption, {}, 22, size);
    return button;
}

// [SECTION] Blueprints.
platform::Blueprint<Slot> SlotBlueprint(const std::string& picture) {
    return platform::Blueprint<Slot>([picture](GameObject* parent) {
        GameObject* object = Make("Slot", parent);
        auto* slot = object->AddComponent<Slot>();
        MakeSprite("Cell", object, picture, {}, 1.1f, -1);
        platform::Sprite* arrow = MakeSprite("Arrow", object, "⬇️", {0, 1.3f}, 0.5f, 3);
        arrow->gameObject().SetActive(false);
        slot->arrow = arrow;
        slot->arrowOff = "⬇️";
        slot->arrowOn = "🔻";
        slot->arrowMerge = "⏫";
        platform::Sprite* mark = MakeSprite("BoosterMark", object, "⚪", {0, 1.3f}, 0.4f, 3);
        mark->gameObject().SetActive(false);
        slot->boosterMark = mark;
        slot->boosterMarkOff = "⚪";
        slot->boosterMarkOn = "🟢";
        return slot;
    });
}

Game::TierView* MakeBadge(GameObject* parent, bool withLevel) {
    GameObject* object = Make("Badge", parent, {-0.4f, 0.9f});
    auto* badge = object->AddComponent<Game::TierView>();
    badge->diceIcon = MakeSprite("Dice", object, "", {}, 0.3f, 2);
    badge->diceIcons = DiceIcons;
    if (withLevel) {
        badge->lvlIcon = MakeSprite("Lvl", object, "", {}, 0.3f, 2);
        badge->lvlIcons = LevelIcons;
    }
    return badge;
}

// The parts a picked-up thing has: a holder, the frozen flag with its frost, the selection look and
// a press area so the pointer reaches it.
void AddPickupParts(GameObject* object, DragAndDrop*& holder) {
    holder = object->AddComponent<DragAndDrop>();
    object->AddComponent<platform::PressArea>()->size = {1, 1.2f};
    auto* freezable = object->AddComponent<Freezable>();
    platform::Sprite* frost = MakeSprite("Frost", object, "🧊", {0.4f, 0.9f}, 0.35f, 3);
    frost->gameObject().SetActive(false);
    freezable->frozenAura = &frost->gameObject();
    auto* selectable = object->AddComponent<Selectable>();
    platform::Sprite* aura = MakeSprite("Aura", object, "✨", {0, 0.5f}, 1.3f, -1);
    aura->gameObject().SetActive(false);
    selectable->aura = &aura->gameObject();
    selectable->outline = object->AddComponent<platform::Material>();
    selectable->widthOutline = 0.05f;
}

platform::Blueprint<DragAndDrop> MenuUnitBlueprint() {
    return platform::Blueprint<DragAndDrop>([](GameObject* parent) {
        GameObject* object = Make("MenuUnit", parent);
        DragAndDrop* holder = nullptr;
        AddPickupParts(object, holder);
        auto* unit = object->AddComponent<MenuUnit>();
        unit->dragAndDrop = holder;
        unit->spriteRenderer = MakeSprite("Picture", object, "", {}, 0.9f, 1);
        unit->animator = object->AddComponent<platform::Animator>();
        unit->healthUI = MakeLabel("Health", object, "0", {0.3f, -0.1f}, 18, {0.4f, 0.3f});
        unit->damageUI = MakeLabel("Damage", object, "0", {-0.3f, -0.1f}, 18, {0.4f, 0.3f});
        unit->skillPopUpPoint = Make("SkillPopUpPoint", object, {0, 1.5f});
        unit->hpChangeTextPoint = Make("HpChangeTextPoint", object, {0, 1.1f});
        unit->damageTextColor = DamageColor;
        unit->healTextColor = HealColor;
        unit->hpChangeTextBlueprint = platform::Blueprint<platform::TextLabel>([](GameObject* p) {
            platform::TextLabel* label = MakeLabel("ChangeHp", p, "", {}, 20, {0.6f, 0.3f});
            label->gameObject().AddComponent<Appearance>();  // shows briefly and removes itself
            return label;
        });

        Game::TierView* badge = MakeBadge(object, true);
        GameObject* expBar = Make("ExpBar", &badge->gameObject(), {0.4f, -1.1f});
        badge->expBar = expBar;
        unit->lvlNumUI = MakeLabel("LvlNum", expBar, "1", {-0.3f, 0}, 14, {0.3f, 0.3f});
        unit->lvlBarUI = MakeSprite("LvlBar", expBar, "rect", {0.1f, 0}, 0.5f, 2);
        unit->tierView = badge;

        GameObject* particle = Make("BoosterParticle", object, {0.4f, 0.1f});
        particle->AddComponent<platform::ParticleEffect>()->looping = true;
        unit->boosterParticleController = particle->AddComponent<BoosterParticleController>();
        unit->weak = "💔";

        GameObject* merge = Make("MergeAffect", object, {0, 0.5f});
        merge->AddComponent<platform::ParticleEffect>();
        MakeSprite("Glow", merge, "💫", {}, 1.2f, 4);
        merge->SetActive(false);
        unit->mergeAffect = merge;
        GameObject* levelUp = Make("LevelUpAffect", object, {0, 0.5f});
        levelUp->AddComponent<platform::ParticleEffect>();
        MakeSprite("Glow", levelUp, "🌟", {}, 1.4f, 4);
        levelUp->SetActive(false);
        unit->levelUpAffect = levelUp;
        return holder;
    });
}

platform::Blueprint<DragAndDrop> BoosterBlueprint() {
    return platform::Blueprint<DragAndDrop>([](GameObject* parent) {
        GameObject* object = Make("Booster", parent);
        DragAndDrop* holder = nullptr;
        AddPickupParts(object, holder);
        auto* booster = object->AddComponent<Booster>();
        booster->dragAndDrop = holder;
        booster->sprite = MakeSprite("Picture", object, "", {}, 0.8f, 1);
        booster->tierView = MakeBadge(object, false);
        return holder;
    });
}

SlotCollection* MakeRow(const std::string& name, Vec3 at, int count, bool isShop, CoinManager* purse,
                        platform::Blueprint<DragAndDrop> content, const std::string& cellPicture) {
    auto* row = Make(name, nullptr, at)->AddComponent<SlotCollection>();
    row->count = count;
    row->offset = CellSpacing;
    row->isShop = isShop;
    row->coinManager = purse;
    row->slotBlueprint = SlotBlueprint(cellPicture);
    row->contentBlueprint = std::move(content);
    return row;
}

Slot* MakeSingleSlot(const std::string& name, Vec3 at, Slot::Type type, const std::string& picture, CoinManager* purse) {
    Slot* slot = SlotBlueprint(picture).Instantiate(nullptr);
    slot->gameObject().name = name;
    slot->gameObject().localPosition = at;
    slot->type = type;
    slot->coinManager = purse;
    return slot;
}

SkillPopUp* MakePopUp(const std::string& name, GameObject* canvas, Vec3 at) {
    GameObject* object = Make(name, canvas, at);
    auto* panel = object->AddComponent<platform::Image>();
    panel->size = {360, 150};
    panel->color = PanelColor;
    auto* popUp = object->AddComponent<SkillPopUp>();
    popUp->unitImage = Make("Picture", object, {-130, 30})->AddComponent<platform::Image>();
    popUp->unitImage->size = {64, 64};
    popUp->unitName = MakeLabel("Name", object, "", {40, 45}, 24, {260, 36});
    popUp->description = MakeLabel("Description", object, "", {0, -30}, 18, {340, 70});
    object->SetActive(false);
    return popUp;
}

}  // namespace

void BuildShopScene(Engine& engine) {
    auto* camera = engine.CreateObject("Main Camera")->AddComponent<platform::Camera>();
    camera->orthographicSize = CameraSize;

    // First, so that every unit and booster lies over it for presses.
    GameObject* background = Make("Background", nullptr);
    background->AddComponent<platform::PressArea>()->size = {2 * CameraSize * 16 / 9, 2 * CameraSize};
    background->AddComponent<Menu::Interfaces::Deselector>();
    MakeSprite("Table", background, "rect", {}, 1, -10)->size = {2 * CameraSize * 16 / 9, 2 * CameraSize};

    GameObject* canvas = Make("Canvas", nullptr);
    canvas->AddComponent<platform::Canvas>();
    const Vec2 screen = engine.screenSize;

    // The purse.
    GameObject* purseObject = Make("Coins", canvas, {90, screen.y - 40});
    auto* purse = purseObject->AddComponent<CoinManager>();
    purse->count = StartingCoins;
    purse->notEnoughTime = NotEnoughTime;
    MakeLabel("Icon", purseObject, "🪙", {-40, 0}, 28, {40, 40});
    purse->coinDisplay = MakeLabel("Count", purseObject, "0", {10, 0}, 28, {60, 40});
    platform::TextLabel* notice = MakeLabel("NotEnough", canvas, "Not enough coins!", {screen.x / 2, screen.y / 2 + 140}, 30, {400, 50});
    notice->color = DamageColor;
    notice->gameObject().SetActive(false);
    purse->notEnoughText = notice;

    // The rows, the bin and the freezer. Cells are made by the controller on the first frame.
    SlotCollection* team = MakeRow("TeamRow", TeamRowAt, TeamCells, false, purse, MenuUnitBlueprint(), "⬜");
    SlotCollection* unitShop = MakeRow("UnitShopRow", UnitShopRowAt, UnitOffers, true, purse, MenuUnitBlueprint(), "🟫");
    SlotCollection* boosterShop =
        MakeRow("BoosterShopRow", BoosterShopRowAt, BoosterOffers, true, purse, BoosterBlueprint(), "🟪");
    MakeSingleSlot("Bin", BinAt, Slot::Type::Bin, "🗑️", purse);
    MakeSingleSlot("Freezer", FreezerAt, Slot::Type::Freezer, "❄️", purse);

    // The tier schedule and its pop-up, which closes when pressed.
    auto* tiers = Make("TierController", nullptr)->AddComponent<Game::TierController>();
    for (std::size_t i = 0; i < TierSchedule.size(); ++i)
        tiers->timeSpritePairs.push_back({TierSchedule[i], TierPictures[i % TierPictures.size()]});
    GameObject* tierPopup = Make("TierPopup", canvas, {screen.x / 2, screen.y / 2});
    auto* closer = tierPopup->AddComponent<PointerBlocked>();
    closer->size = {420, 260};
    tierPopup->AddComponent<platform::Image>()->size = {420, 260};
    tiers->tierImage = Make("Picture", tierPopup, {0, 40})->AddComponent<platform::Image>();
    tiers->tierImage->size = {96, 96};
    tiers->turnLabel = MakeLabel("Turn", tierPopup, "Turn {0}", {0, -40}, 24);
    tiers->tierLabel = MakeLabel("Tier", tierPopup, "Tier {0}", {0, -80}, 30);
    tierPopup->SetActive(false);
    tiers->popup = tierPopup;

    // The description pop-ups.
    SkillPopUp* teamPopUp = MakePopUp("SkillPopUpPlayer", canvas, {220, screen.y / 2 + 40});
    SkillPopUp* shopPopUp = MakePopUp("SkillPopUpShop", canvas, {220, 110});
    SkillPopUp* boosterPopUp = MakePopUp("BoosterPopUp", canvas, {screen.x - 220, 110});

    // The controller.
    auto* master = Make("MasterMenu", nullptr)->AddComponent<MasterMenu>();
    master->playerCollection = team;
    master->unitShopCollection = unitShop;
    master->boosterShopCollection = boosterShop;
    master->skillPopUpPlayer = teamPopUp;
    master->skillPopUpShop = shopPopUp;
    master->boosterPopUp = boosterPopUp;
    master->coinManager = purse;
    master->tierController = tiers;

    // The buttons and header labels.
    auto* ui = Make("MenuUI", canvas)->AddComponent<MenuUI>();
    const platform::Ref<MasterMenu> masterRef(master);
    const platform::Ref<MenuUI> uiRef(ui);
    platform::Button* roll = MakeButton("RollButton", canvas, "🎲 Roll", {110, 50});
    roll->AddListener([masterRef] {
        if (masterRef) masterRef->Roll();
    });
    platform::Button* battle = MakeButton("BattleButton", canvas, "⚔️ Battle", {screen.x - 110, 50});
    battle->AddListener([masterRef] {
        if (masterRef) masterRef->ToBattleScene();
    });
    battle->gameObject().SetActive(false);  // shown once the team has a unit
    master->battleBtn = &battle->gameObject();

    ui->sellBtn = MakeButton("SellButton", canvas, "🪙 Sell", {screen.x / 2 - 90, 50});
    ui->freezeBtn = MakeButton("FreezeButton", canvas, "❄️ Freeze", {screen.x / 2 + 90, 50});
    ui->unfreezeBtn = MakeButton("UnfreezeButton", canvas, "🔥 Unfreeze", {screen.x / 2 + 90, 50});
    for (platform::Button* button : {ui->sellBtn.Get(), ui->freezeBtn.Get(), ui->unfreezeBtn.Get()})
        MenuUI::SetShown(button, false);
    ui->sellBtn->AddListener([uiRef] {
        if (uiRef) uiRef->Sell();
    });
    for (platform::Button* button : {ui->freezeBtn.Get(), ui->unfreezeBtn.Get()})
        button->AddListener([uiRef] {
            if (uiRef) uiRef->Freeze();
        });

    MakeLabel("HeartsIcon", canvas, "❤️", {screen.x - 330, screen.y - 40}, 28, {40, 40});
    ui->hearts = MakeLabel("Hearts", canvas, "5", {screen.x - 290, screen.y - 40}, 28, {50, 40});
    MakeLabel("TimeIcon", canvas, "⏳", {screen.x - 220, screen.y - 40}, 28, {40, 40});
    ui->time = MakeLabel("Time", canvas, "1", {screen.x - 180, screen.y - 40}, 28, {50, 40});
    MakeLabel("WinIcon", canvas, "🏆", {screen.x - 110, screen.y - 40}, 28, {40, 40});
    ui->win = MakeLabel("Win", canvas, "0/10", {screen.x - 55, screen.y - 40}, 28, {80, 40});
}
