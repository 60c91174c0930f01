// The shop scene "Menu": a tavern table with the team row, the two shop rows, the bin and the
// freezer, the purse and the run counters in the header, the tier schedule, the buttons and the
// pop-ups. Units wear the same card as in battle; the shop adds a name plate and a price tag.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/SkillPopUp.h"
#include "game/UnitDetail.h"
#include "scenes/RunPanels.h"
#include "model/Content.h"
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
#include "scenes/DetailCard.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreenBuilders.h"
#include "scenes/Drawn.h"
#include "scenes/UnitCard.h"
#include "scenes/WorldBuilders.h"
#include "shop/Booster.h"
#include "shop/Coach.h"
#include "game/CoinManager.h"
#include "shop/DragAndDrop.h"
#include "shop/Freezable.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUI.h"
#include "shop/MenuUnit.h"
#include "shop/Selectable.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"
#include "game/TierController.h"
#include "model/TierView.h"
#include "model/RunState.h"

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// [SECTION] Authored numbers. World units: the camera shows 10 units of height, 72 pixels each.
constexpr float NotEnoughTime = 1.5f;
constexpr float CameraSize = 5;

constexpr int TeamCells = 5;
constexpr int UnitOffers = 3;
constexpr int BoosterOffers = 2;
constexpr float CellSpacing = 1.9f;
// A thing sits with its middle on its slot, so the drop circle is centred there too.
constexpr float DropOffsetY = 0;
const Vec3 TeamRowAt{-6.8f, 2.0f};
const Vec3 UnitShopRowAt{-6.8f, -1.7f};
const Vec3 BoosterShopRowAt{-0.6f, -1.7f};
const Vec3 BinAt{3.1f, 2.0f};
const Vec3 FreezerAt{3.1f, -1.7f};

// The pictures of the tier pop-up, one per rise of the content's tier schedule: the tier symbol.
const std::vector<std::string> TierPictures{"⭐", "⭐", "⭐", "⭐", "⭐"};

// The card's parts stand on its foot; lowering them by this much puts the card's middle on the
// thing's own position, where the pointer holds it and where its slot is.
constexpr float CardDrop = 0.42f;
const Vec2 CellSize{1.8f, 2.06f};
const Vec2 PressSize{1.74f, 2.0f};
const Vec2 SingleSlotSize{1.5f, 1.9f};  // the bin and the freezer
// The right-hand column: a unit's detail card over its booster's pop-up.
// The booster pop-up lies under the card: alone for a booster offer, covered (and told on the card)
// for a unit that carries one.
const Vec3 DetailAt{1100, 338};
const Vec2 DetailSize{320, 456};
constexpr int DetailOrder = 12;
constexpr int CoachOrder = 1;  // over the shop's screen, under its menus
constexpr int ConfirmOrder = 15;
constexpr int DetailCanvasOrder = 25;  // over the menu button, under the run summary
constexpr int LiftOrder = 50;  // a held thing draws over everything else on the table
constexpr float HeldLift = 0.9f;  // a held thing rides above the finger that holds it
constexpr int MarkerOrder = 80;
constexpr int HoverOrder = 40;  // over the cards at rest, under the held one
constexpr int RunSummaryOrder = 30;  // over the menu, which it replaces when the run is abandoned
constexpr int RunMenuOrder = 20;

// [SECTION] Colours.
const Color TableColor = Color::FromRgba(0x6a4226ff);
const Color PlankSeam = Color::FromRgba(0x3e2412ff);
const Color PlankShine = Color::FromRgba(0xffffff0c);
const Color TableShade = Color::FromRgba(0x00000060);
const Color BoardColor = Color::FromRgba(0x2a180cd8);
const Color BoardRim = Color::FromRgba(0xa8773cff);
const Color CellColor = Color::FromRgba(0x00000048);
const Color BoosterCellColor = Color::FromRgba(0x2c124060);
const Color PlateColor = Color::FromRgba(0x1a0e06c0);
const Color BoosterPlate = Color::FromRgba(0x6a3f8cff);
const Color BoosterPlateRim = Color::FromRgba(0xc9a0f0ff);
const Color NamePlate = Color::FromRgba(0x1c110acc);
const Color NameColor = Color::FromRgba(0xf4ecd8ff);
const Color PriceColor = Color::FromRgba(0xffe07aff);
const Color FrostColor = Color::FromRgba(0x9fd8ff70);
const Color FrostRim = Color::FromRgba(0xd8f2ffd0);
const Color AuraGlow = Color::FromRgba(0xffd86aa0);
const Color TooDearColor = Color::FromRgba(0xff6b5aff);
const Color TooDearFace = Color::FromRgba(0x5a4a40ff);
const Color CoachColor = Color::FromRgba(0x1e130cff);
const Color HoverColor = Color::FromRgba(0xfff0b050);
const Color HeaderColor = Color::FromRgba(0x24150cf4);
const Color PopUpColor = Color::FromRgba(0x2a1b12ff);
const Color PillColor = Color::FromRgba(0x00000066);
const Color TitleColor = Color::FromRgba(0xf2c256ff);
const Color UnfreezeColor = Color::FromRgba(0xc8642aff);
const Color SellColor = Color::FromRgba(0xa8782aff);

// [SECTION] Shop-side parts of a card.

// Writes the unit's or booster's name on its plate once it is built.
class NamePlateText : public platform::Presentation {
public:
    platform::Ref<MenuUnit> unit;
    platform::Ref<Booster> booster;
    platform::Ref<platform::TextLabel> label;

    void Update() override {
        platform::TextLabel* text = label.Get();
        if (!text) return;
        const std::string& name = unit ? unit->name : booster ? booster->name : text->text;
        if (text->text == name) return;
        text->text = name;
        text->shortText = Game::ShortName(name);
    }
};

// A held thing (away from its slot, or picked up by a tap) grows a little, and what takes its presses
// with it.
class HeldScale : public platform::Component {
public:
    platform::Ref<DragAndDrop> holder;

    bool Lifted() const { return lifted; }

    void Update() override {
        const bool held = Held();
        if (held == lifted) return;
        lifted = held;
        gameObject().localScale = held ? Vec3{1.08f, 1.08f, 1} : Vec3{1, 1, 1};
    }
    bool Resting() const override { return Held() == lifted; }

private:
    bool Held() const {
        const DragAndDrop* drag = holder.Get();
        if (!drag) return lifted;
        const Slot* slot = drag->currentSlot.Get();
        const Vec3 d = slot ? gameObject().Position() - slot->gameObject().Position() : Vec3{};
        return d.x * d.x + d.y * d.y > 0.0004f || DragAndDrop::picked.Get() == drag;
    }

    bool lifted = false;
};

// Shows the price while the thing is still for sale, and draws it over the table while it is held.
class ShopCardLook : public platform::Presentation {
public:
    platform::Ref<DragAndDrop> holder;
    platform::Ref<HeldScale> held;
    platform::Ref<platform::GameObject> priceTag;

    void Update() override {
        DragAndDrop* drag = holder.Get();
        if (!drag) return;
        Slot* slot = drag->currentSlot.Get();
        if (GameObject* tag = priceTag.Get()) {
            const bool forSale = slot && slot->type == Slot::Type::Shop;
            if (tag->activeSelf() != forSale) tag->SetActive(forSale);
        }
        const bool lifted = held && held->Lifted();
        if (lifted == raised) return;
        raised = lifted;
        if (lifted) {
            Raise(gameObject());
        } else {
            for (auto& sprite : raisedSprites)
                if (sprite) sprite->sortingOrder -= LiftOrder;
            for (auto& label : raisedLabels)
                if (label) label->sortingOrder -= LiftOrder;
            raisedSprites.clear();
            raisedLabels.clear();
        }
    }

private:
    void Raise(GameObject& object) {
        for (const auto& component : object.Components()) {
            if (auto* sprite = dynamic_cast<platform::Sprite*>(component.get())) {
                sprite->sortingOrder += LiftOrder;
                raisedSprites.emplace_back(sprite);
            }
            if (auto* label = dynamic_cast<platform::TextLabel*>(component.get())) {
                label->sortingOrder += LiftOrder;
                raisedLabels.emplace_back(label);
            }
        }
        for (const auto& child : object.Children()) Raise(*child);
    }

    // What was raised comes back down, and only that: parts made while held never went up.
    std::vector<platform::Ref<platform::Sprite>> raisedSprites;
    std::vector<platform::Ref<platform::TextLabel>> raisedLabels;
    bool raised = false;
};

// Shows in red what the purse cannot pay for now: an offer's price, the roll.
class Affordable : public platform::Component {
public:
    int price = 0;
    platform::Ref<platform::TextLabel> label;
    platform::Ref<platform::Image> face;  // a button's face, dimmed as well
    Color labelColor;
    Color faceColor;

    void Update() override {
        const bool can = Storage::Run().coinCount >= price;
        if (can == shownAffordable) return;
        shownAffordable = can;
        if (auto* text = label.Get()) text->color = can ? labelColor : TooDearColor;
        if (auto* image = face.Get()) image->color = can ? faceColor : TooDearFace;
    }

private:
    std::optional<bool> shownAffordable;
};

// Coins earned fly from where they came from to the purse's counter.
class CoinFlight : public platform::Component {
public:
    Vec3 from, to;

    void Start() override { last = Storage::Run().coinCount; }
    void Update() override {
        const int count = Storage::Run().coinCount;
        if (count > last)
            for (int i = 0; i < std::min(count - last, 5); ++i) Launch(static_cast<float>(i) * 0.08f);
        last = count;
        const float dt = gameObject().engine().clock.UnscaledDeltaTime();
        for (auto& coin : coins) {
            GameObject* object = coin.object.Get();
            if (!object) continue;
            coin.age += dt;
            const float t = std::clamp((coin.age - coin.delay) / FlightSeconds, 0.f, 1.f);
            object->SetActive(coin.age >= coin.delay);
            const float eased = 1 - (1 - t) * (1 - t);
            Vec3 at = from + (to - from) * eased;
            at.y += 40 * std::sin(t * 3.14159f);  // a low arc
            object->localPosition = at;
            if (t >= 1) object->Destroy();
        }
        std::erase_if(coins, [](const Coin& c) { return !c.object; });
    }

private:
    static constexpr float FlightSeconds = 0.5f;
    struct Coin {
        platform::Ref<GameObject> object;
        float delay = 0, age = 0;
    };
    void Launch(float delay) {
        platform::Image* image = screen::MakeImage("FlyingCoin", &gameObject(), "🪙", from, {40, 40});
        image->sortingOrder = 50;
        image->gameObject().SetActive(false);
        coins.push_back({&image->gameObject(), delay, 0});
    }

    int last = 0;
    std::vector<Coin> coins;
};

// A new offer turns over into its cell, as a card dealt face up.
class FlipIn : public platform::Component {
public:
    platform::Ref<DragAndDrop> holder;

    void Start() override {
        const Slot* slot = holder ? holder->currentSlot.Get() : nullptr;
        flipping = slot && slot->type == Slot::Type::Shop;
        Apply(flipping ? 0.f : 1.f);
    }
    void Update() override {
        if (!flipping) return;
        age += gameObject().engine().clock.UnscaledDeltaTime();
        const float t = std::min(1.f, age / FlipSeconds);
        Apply(t);
        flipping = t < 1;
    }

private:
    static constexpr float FlipSeconds = 0.25f;
    // The parts turn, not the thing itself, so it takes presses at its full size throughout.
    void Apply(float width) {
        for (const auto& child : gameObject().Children()) child->localScale.x = std::max(width, 0.02f);
    }
    bool flipping = false;
    float age = 0;
};

// Shows the shop's current top tier in the header.
class TierReadout : public platform::Presentation {
public:
    platform::Ref<platform::TextLabel> label;

    void Update() override {
        if (auto* text = label.Get()) text->text = "Shop tier " + Game::TierText(Storage::Run().maxTier);
    }
};

// [SECTION] Blueprints.
// The whole cell takes drops, so a release anywhere on it lands.
platform::Blueprint<Slot> SlotBlueprint(Color cellColor, Vec2 cellSize = CellSize) {
    return platform::Blueprint<Slot>([cellColor, cellSize](GameObject* parent) {
        GameObject* object = world::Make("Slot", parent);
        auto* slot = object->AddComponent<Slot>();
        slot->dragOffsetY = DropOffsetY;
        slot->dropSize = cellSize;
        // A tap on the cell drops what a tap picked up.
        object->AddComponent<platform::PressArea>()->size = cellSize;
        object->AddComponent<SlotTapTarget>();
        if (!Drawn()) return slot;
        world::MakeShape("Cell", object, "roundrect", {}, cellSize, cellColor, -6);
        platform::Sprite* hover = world::MakeShape("Hover", object, "roundrect", {}, cellSize + Vec2{0.1f, 0.1f}, HoverColor, HoverOrder);
        hover->gameObject().SetActive(false);
        slot->hover = hover;
        // Markers sit on the card's top row and over everything, the held thing too, so the cell
        // under the pointer shows its mark.
        platform::Sprite* arrow = world::MakeSprite("Arrow", object, "⬇️", {0, 0.72f}, 0.5f, MarkerOrder);
        arrow->gameObject().SetActive(false);
        slot->arrow = arrow;
        slot->arrowOff = "⬇️";
        slot->arrowOn = "🔻";
        slot->arrowMerge = "⏫";
        platform::Sprite* mark = world::MakeSprite("BoosterMark", object, "⚪", {0, 0.72f}, 0.44f, MarkerOrder);
        mark->gameObject().SetActive(false);
        slot->boosterMark = mark;
        slot->boosterMarkOff = "⚪";
        slot->boosterMarkOn = "🟢";
        return slot;
    });
}

// The parts a picked-up thing has: a holder, the frozen flag with its frost, the selection aura and
// a press area so the pointer reaches it. The outline goes on the picture, added by the caller.
void AddPickupParts(GameObject* object, DragAndDrop*& holder, Selectable*& selectable) {
    holder = object->AddComponent<DragAndDrop>();
    holder->lift = {0, HeldLift, 0};
    object->AddComponent<platform::PressArea>()->size = PressSize;
    object->AddComponent<Freezable>();
    selectable = object->AddComponent<Selectable>();
    selectable->widthOutline = 0.05f;
    if (!Drawn()) return;
    GameObject* frost = world::Make("Frost", object);
    world::MakeShape("Ice", frost, "roundrect", {}, {1.72f, 1.96f}, FrostColor, 7);
    world::MakeShape("IceEdge", frost, "roundrect", {0, 0.86f}, {1.58f, 0.16f}, FrostRim, 7);
    world::MakeSprite("Snowflake", frost, "❄️", {0, 0.4f}, 0.42f, 9);
    frost->SetActive(false);
    object->GetComponent<Freezable>()->frozenAura = frost;
    GameObject* aura = world::Make("Aura", object);
    world::MakeShape("Glow", aura, "glow", {}, {2.6f, 2.9f}, AuraGlow, -4);
    world::MakeShape("Rim", aura, "roundrect", {}, {1.84f, 2.1f}, Color::FromRgba(0xffd86a60), -5);
    aura->SetActive(false);
    selectable->aura = aura;
}

// A coin tag in the card's top right corner, shown while the thing is on offer.
GameObject* MakePriceTag(GameObject* parent, int price) {
    GameObject* tag = world::Make("PriceTag", parent, {0.5f, 0.88f});
    world::MakeShape("Back", tag, "roundrect", {0, 0}, {0.66f, 0.36f}, NamePlate, 6);
    world::MakeSprite("Coin", tag, "🪙", {-0.15f, 0}, 0.28f, 7);
    platform::TextLabel* amount = world::MakeLabel("Amount", tag, std::to_string(price), {0.13f, 0}, 22, {0.34f, 0.34f});
    amount->color = PriceColor;
    amount->sortingOrder = 7;
    auto* affordable = tag->AddComponent<Affordable>();
    affordable->price = price;
    affordable->label = amount;
    affordable->labelColor = PriceColor;
    return tag;
}

void MakeCardLook(GameObject* object, DragAndDrop* holder, HeldScale* held, int price) {
    auto* look = object->AddComponent<ShopCardLook>();
    look->holder = holder;
    look->held = held;
    look->priceTag = MakePriceTag(object, price);
}

platform::TextLabel* MakeNamePlate(GameObject* parent, float y) {
    world::MakeShape("NamePlate", parent, "roundrect", {0, y}, {1.76f, 0.36f}, NamePlate, 4);
    platform::TextLabel* name = world::MakeLabel("Name", parent, "", {0, y}, 24, {1.7f, 0.36f});
    name->oneLine = true;
    name->color = NameColor;
    name->sortingOrder = 5;
    return name;
}

GameObject* MakeEffect(const std::string& name, GameObject* parent, const std::string& picture, float size) {
    GameObject* effect = world::Make(name, parent, {0, 0.1f});
    auto* burst = effect->AddComponent<platform::ParticleEffect>();
    burst->sheetPicture = "✨";
    burst->burstCount = 10;
    burst->speed = 1.6f;
    world::MakeSprite("Glow", effect, picture, {}, size, 10);
    effect->SetActive(false);
    return effect;
}

platform::Blueprint<DragAndDrop> MenuUnitBlueprint() {
    return platform::Blueprint<DragAndDrop>([](GameObject* parent) {
        GameObject* object = world::Make("MenuUnit", parent);
        DragAndDrop* holder = nullptr;
        Selectable* selectable = nullptr;
        AddPickupParts(object, holder, selectable);
        auto* unit = object->AddComponent<MenuUnit>();
        unit->dragAndDrop = holder;
        auto* held = object->AddComponent<HeldScale>();
        held->holder = holder;
        if (!Drawn()) return holder;

        GameObject* body = world::Make("Body", object, {0, -CardDrop});
        cards::UnitCardStyle style;
        style.withName = false;  // the shop's own plate, below
        const cards::UnitCardParts parts = cards::BuildUnitCard(body, style);
        parts.AssignTo(*unit);
        selectable->outline = parts.picture->gameObject().AddComponent<platform::Material>();

        MakeCardLook(object, holder, held, MenuUnit::UnitPrice);
        object->AddComponent<FlipIn>()->holder = holder;
        auto* plate = object->AddComponent<NamePlateText>();
        plate->unit = unit;
        plate->label = MakeNamePlate(object, -0.86f);

        unit->mergeAffect = MakeEffect("MergeAffect", object, "💫", 1.2f);
        unit->levelUpAffect = MakeEffect("LevelUpAffect", object, "🌟", 1.4f);
        return holder;
    });
}

platform::Blueprint<DragAndDrop> BoosterBlueprint() {
    return platform::Blueprint<DragAndDrop>([](GameObject* parent) {
        GameObject* object = world::Make("Booster", parent);
        DragAndDrop* holder = nullptr;
        Selectable* selectable = nullptr;
        AddPickupParts(object, holder, selectable);
        auto* booster = object->AddComponent<Booster>();
        booster->dragAndDrop = holder;
        auto* held = object->AddComponent<HeldScale>();
        held->holder = holder;
        if (!Drawn()) return holder;

        // A potion-shelf plate with the booster on it.
        world::MakeShape("Shadow", object, "circle", {0, -0.42f}, {0.95f, 0.24f}, Color::FromRgba(0x00000066), -2);
        world::MakeShape("PlateRim", object, "circle", {0, 0.08f}, {1.12f, 1.12f}, BoosterPlateRim, 0);
        world::MakeShape("Plate", object, "circle", {0, 0.08f}, {1.04f, 1.04f}, BoosterPlate, 0);
        booster->sprite = world::MakeSprite("Picture", object, "", {0, 0.1f}, 0.78f, 1);
        selectable->outline = booster->sprite->gameObject().AddComponent<platform::Material>();

        GameObject* badge = world::Make("Badge", object, {-0.56f, 0.88f});
        booster->tierView = badge->AddComponent<Game::TierView>();
        cards::MakeTierMark(badge, {}, booster->tierView.Get());

        MakeCardLook(object, holder, held, Booster::BoosterPrice);
        object->AddComponent<FlipIn>()->holder = holder;
        auto* plate = object->AddComponent<NamePlateText>();
        plate->booster = booster;
        plate->label = MakeNamePlate(object, -0.76f);
        return holder;
    });
}

SlotCollection* MakeRow(const std::string& name, Vec3 at, int count, bool isShop, CoinManager* purse,
                        platform::Blueprint<DragAndDrop> content, Color cellColor) {
    auto* row = world::Make(name, nullptr, at)->AddComponent<SlotCollection>();
    row->count = count;
    row->offset = CellSpacing;
    row->isShop = isShop;
    row->coinManager = purse;
    row->slotBlueprint = SlotBlueprint(cellColor);
    row->contentBlueprint = std::move(content);
    return row;
}

// The bin and the freezer: a round plate with their picture and what a drop there does.
Slot* MakeSingleSlot(const std::string& name, Vec3 at, Slot::Type type, const std::string& picture,
                     const std::string& caption, Color ring, CoinManager* purse) {
    Slot* slot = SlotBlueprint(CellColor, SingleSlotSize).Instantiate(nullptr);
    GameObject& object = slot->gameObject();
    object.name = name;
    object.localPosition = at;
    slot->type = type;
    slot->coinManager = purse;
    if (!Drawn()) return slot;
    world::MakeShape("Ring", &object, "circle", {0, 0.12f}, {1.22f, 1.22f}, ring, -5);
    world::MakeShape("Plate", &object, "circle", {0, 0.12f}, {1.1f, 1.1f}, PlateColor, -5);
    world::MakeSprite("Picture", &object, picture, {0, 0.14f}, 0.8f, -4);
    platform::TextLabel* label = world::MakeLabel("Caption", &object, caption, {0, -0.72f}, 22, {1.6f, 0.34f});
    label->oneLine = true;
    label->color = NameColor;
    label->sortingOrder = -4;
    return slot;
}

// A dark felt board under a row, with its name on a tab at the top left.
void MakeBoard(const std::string& name, const std::string& title, Vec3 firstCell, int cells) {
    const float width = CellSpacing * static_cast<float>(cells - 1) + CellSize.x + 0.3f;
    const float height = CellSize.y + 0.4f;
    const Vec3 centre{firstCell.x + CellSpacing * static_cast<float>(cells - 1) / 2, firstCell.y};
    GameObject* board = world::Make(name, nullptr, centre);
    world::MakeShape("Rim", board, "roundrect", {}, {width + 0.1f, height + 0.1f}, BoardRim, -9);
    world::MakeShape("Felt", board, "roundrect", {}, {width, height}, BoardColor, -8);
    const float tabWidth = 0.4f + 0.2f * static_cast<float>(title.size());
    const Vec3 tabAt{-width / 2 + tabWidth / 2 + 0.1f, height / 2 + 0.16f};
    world::MakeShape("TabRim", board, "roundrect", tabAt, {tabWidth + 0.08f, 0.44f}, BoardRim, -9);
    world::MakeShape("Tab", board, "roundrect", tabAt, {tabWidth, 0.38f}, BoardColor, -8);
    platform::TextLabel* label = world::MakeLabel("Title", board, title, tabAt, 22, {tabWidth, 0.38f});
    label->color = TitleColor;
    label->sortingOrder = -7;
}

void BuildTable() {
    const float width = 2 * CameraSize * 16 / 9, height = 2 * CameraSize;
    GameObject* table = world::Make("TableTop", nullptr);
    // Planks along the table, a seam between each and a faint shine on each.
    for (float y = -CameraSize + 0.6f; y < CameraSize; y += 1.2f) {
        world::MakeShape("Seam", table, "rect", {0, y}, {width, 0.05f}, PlankSeam, -9);
        world::MakeShape("Shine", table, "rect", {0, y + 0.35f}, {width, 0.3f}, PlankShine, -9);
    }
    // Darker towards the edges, as under a single lamp.
    world::MakeShape("EdgeLeft", table, "rect", {-width / 2 + 0.5f, 0}, {1, height}, TableShade, -9);
    world::MakeShape("EdgeRight", table, "rect", {width / 2 - 0.5f, 0}, {1, height}, TableShade, -9);
    world::MakeShape("EdgeBottom", table, "rect", {0, -height / 2 + 0.4f}, {width, 0.8f}, TableShade, -9);
}

// [SECTION] Screen parts.
// The booster pop-up: picture and name on one row, what it does under them.
SkillPopUp* MakePopUp(const std::string& name, GameObject* canvas, Vec3 at, Vec2 size) {
    GameObject* object = screen::Make(name, canvas, at);
    auto* panel = object->AddComponent<platform::Image>();
    panel->size = size;
    panel->color = PopUpColor;
    panel->sortingOrder = 10;
    screen::MakeFrame(object, size, screen::RimColor, 3, 10);
    auto* popUp = object->AddComponent<SkillPopUp>();
    const float top = size.y / 2, left = -size.x / 2;
    screen::MakeShape("PicturePlate", object, "circle", {left + 34, top - 30}, {48, 48}, PillColor, 10);
    popUp->unitImage = screen::MakeImage("Picture", object, "", {left + 34, top - 30}, {40, 40});
    popUp->unitImage->sortingOrder = 11;
    popUp->unitName = screen::MakeLabel("Name", object, "", {30, top - 30}, 26, {size.x - 92, 34});
    popUp->unitName->align = platform::TextAlign::Left;
    popUp->unitName->oneLine = true;
    popUp->unitName->color = TitleColor;
    popUp->unitName->sortingOrder = 11;
    const float below = size.y - 60;
    popUp->description = screen::MakeLabel("Description", object, "", {0, top - 58 - below / 2}, 22, {size.x - 24, below});
    popUp->description->sortingOrder = 11;
    object->SetActive(false);
    return popUp;
}

// Keeps a unit's detail card in step with the unit it was last shown for: the selected shop unit,
// or, with nothing selected, the one before (the card stays as it was, as the pop-up it is does).
class DetailOfSelection : public platform::Component {
public:
    platform::Ref<Game::UnitDetail> detail;
    platform::Ref<Game::UnitDetail> full;  // every level, over the screen

    void Update() override {
        if (auto* selected = Selectable::selectedUnit.Get())
            if (auto* unit = selected->GetComponent<MenuUnit>()) shown = unit;
        if (MenuUnit* unit = shown.Get(); unit && detail && unit->IsBuilt()) {
            // Large text leaves room for the current level only.
            detail->mostLevels = gameObject().engine().textScale > 1 ? 1 : 2;
            detail->Show(*unit, SaleValue(*unit));
        }
    }
    void OpenFull() {
        if (MenuUnit* unit = shown.Get(); unit && unit->IsBuilt() && full) full->Show(*unit, SaleValue(*unit));
    }

private:
    static int SaleValue(const MenuUnit& unit) { return unit.Price() / 2; }
    platform::Ref<MenuUnit> shown;
};

// The pop-up of a selected unit is its detail card, in the right-hand column.
SkillPopUp* MakeDetailPopUp(const std::string& name, GameObject* canvas, Vec3 at, Vec2 size, Game::UnitDetail* full) {
    GameObject* object = screen::Make(name, canvas, at);
    auto* panel = object->AddComponent<platform::Image>();
    panel->size = size;
    panel->color = PopUpColor;
    panel->sortingOrder = DetailOrder;
    screen::MakeFrame(object, size, screen::RimColor, 3, DetailOrder);
    auto* popUp = object->AddComponent<SkillPopUp>();
    Game::UnitDetail* detail = cards::BuildDetailCard(object, size, DetailOrder);
    popUp->unitName = detail->name;
    popUp->unitImage = detail->picture;
    // The column is narrow: it lists the current level and the next; the book opens every level.
    detail->mostLevels = 2;
    for (platform::TextLabel* beside : {detail->name.Get(), detail->tier.Get()}) {
        beside->size.x -= 70;
        beside->gameObject().localPosition.x -= 35;
    }
    auto* feed = object->AddComponent<DetailOfSelection>();
    feed->detail = detail;
    feed->full = full;
    const platform::Ref<DetailOfSelection> feedRef = feed;
    platform::Button* book = screen::MakeButton(name + "Book", object, "📖", {size.x / 2 - 50, size.y / 2 - 50}, {84, 84});
    book->AddListener([feedRef] {
        if (feedRef) feedRef->OpenFull();
    });
    // Over the card's panel.
    std::function<void(GameObject&)> raise = [&raise](GameObject& part) {
        for (const auto& component : part.Components()) {
            if (auto* image = dynamic_cast<platform::Image*>(component.get())) image->sortingOrder += DetailOrder + 2;
            if (auto* label = dynamic_cast<platform::TextLabel*>(component.get())) label->sortingOrder += DetailOrder + 2;
        }
        for (const auto& child : part.Children()) raise(*child);
    };
    raise(book->gameObject());
    object->SetActive(false);
    return popUp;
}

// A header readout: icon, a small caption and the number, on a dark pill.
platform::TextLabel* MakeCounter(const std::string& name, GameObject* canvas, Vec3 at, const std::string& icon,
                                 const std::string& caption, const std::string& value, float width = 170) {
    GameObject* pill = screen::Make(name + "Pill", canvas, at);
    screen::MakeShape("Back", pill, "roundrect", {}, {width, 44}, PillColor, 2);
    screen::MakeLabel(name + "Icon", pill, icon, {-width / 2 + 22, 0}, 26, {36, 36})->sortingOrder = 3;
    platform::TextLabel* captionLabel = screen::MakeLabel(name + "Caption", pill, caption, {-width / 2 + 44 + 38, 0}, 22, {76, 30});
    captionLabel->align = platform::TextAlign::Left;
    captionLabel->color = screen::MutedTextColor;
    captionLabel->sortingOrder = 3;
    platform::TextLabel* number = screen::MakeLabel(name, pill, value, {width / 2 - 32, 0}, 26, {60, 36});
    number->align = platform::TextAlign::Right;
    number->sortingOrder = 3;
    return number;
}

// Where a point of the table shows on the screen.
Vec3 OnScreen(Vec2 screen, Vec3 world) {
    const float pixels = screen.y / (2 * CameraSize);
    return {screen.x / 2 + world.x * pixels, screen.y / 2 + world.y * pixels};
}

// The first-run coach in the right-hand column, over the detail card; it takes no presses but its
// own buttons', so the table stays in play under it.
void BuildCoach(Vec2 screen) {
    GameObject* canvas = screen::MakeCanvas("CoachCanvas", CoachOrder);
    const Vec2 size = DetailSize;
    GameObject* panel = screen::Make("Coach", canvas, DetailAt);
    const bool drawn = Drawn();
    if (drawn) {
        auto* face = panel->AddComponent<platform::Image>();
        face->size = size;
        face->color = CoachColor;
        screen::MakeFrame(panel, size, screen::RimColor, 4);
    }
    auto* coach = panel->AddComponent<Coach>();
    if (drawn) {
        platform::TextLabel* title = screen::MakeLabel("Title", panel, "🍺 Welcome!", {0, 190}, 28, {300, 40});
        title->color = TitleColor;
        coach->text = screen::MakeLabel("Text", panel, "", {0, 50}, 22, {292, 220});
        coach->progress = screen::MakeLabel("Progress", panel, "", {0, -110}, 22, {200, 30});
        coach->progress->color = screen::MutedTextColor;
    }
    const Vec3 above{0, 96};
    const Vec3 shopOffer = OnScreen(screen, UnitShopRowAt) + above;
    const Vec3 team = OnScreen(screen, TeamRowAt + Vec3{CellSpacing * 2, 0}) + above;
    using Lesson = Coach::Lesson;
    coach->steps = {
        {"Drag a unit from the shop onto your team, or tap it and then tap a cell. A unit costs 3 🪙.", shopOffer, Lesson::Buy},
        {"Drop a unit on one of its kind to merge them: it gains experience, +1 ⚔️ and +1 ❤️.", team, Lesson::Merge},
        {"Drag a booster onto a unit of your team to feed it.", OnScreen(screen, BoosterShopRowAt) + above, Lesson::Feed},
        {"Drop an offer on ❄️ to freeze it: it stays through rolls and battles.", OnScreen(screen, FreezerAt) + above,
         Lesson::Freeze},
        {"Tap Roll for new offers, for 1 🪙. Frozen offers stay.", Vec3{210, 128}, Lesson::Roll},
        {"Drop a unit of your team on 🗑️ to sell it for 1 🪙.", OnScreen(screen, BinAt) + above, Lesson::Sell},
        {"The leftmost unit is the front of your line: it fights first. Drag a team unit to another cell to change the order.",
         OnScreen(screen, TeamRowAt) + above, Lesson::Order},
        {"Tap any card to read all about it. Press Battle when your team is ready!", Vec3{1090, 150}, Lesson::Battle},
    };
    if (drawn) {
        GameObject* pointer = screen::Make("CoachPointer", canvas);
        screen::MakeImage("Finger", pointer, "👇", {}, {64, 64});
        coach->pointer = pointer;
    }
    const platform::Ref<Coach> coachRef = coach;
    screen::MakeButton("CoachSkip", panel, "Skip", {-78, -174}, {136, 84})->AddListener([coachRef] {
        if (coachRef) coachRef->Skip();
    });
    screen::MakeColoredButton("CoachNext", panel, "Next ▶", {78, -174}, {136, 84}, screen::GoodColor)->AddListener([coachRef] {
        if (coachRef) coachRef->Next();
    });
}

// Asks before a battle with an empty team; Fight goes on to the battle, Stay goes back to the shop.
GameObject* BuildEmptyTeamConfirm(Vec2 screen, platform::Ref<MasterMenu> master) {
    GameObject* canvas = screen::MakeCanvas("ConfirmCanvas", ConfirmOrder);
    const Vec2 size{560, 280};
    GameObject* panel = screen::Make("EmptyTeamConfirm", canvas, {screen.x / 2, screen.y / 2});
    screen::MakePressBlocker(panel, Color::FromRgba(0x000000a0));
    if (Drawn()) {
        auto* face = panel->AddComponent<platform::Image>();
        face->size = size;
        face->color = PopUpColor;
        screen::MakeFrame(panel, size, screen::RimColor, 4);
        screen::MakeLabel("Question", panel, "⚔️ Fight with no team?", {0, 90}, 30, {520, 44})->color = TitleColor;
        screen::MakeLabel("Why", panel, "Nobody stands in your line: the battle is lost and costs a ❤️.", {0, 26}, 22, {500, 64});
    }
    const platform::Ref<GameObject> panelRef = panel;
    screen::MakeButton("StayButton", panel, "🛒 Stay", {-130, -80}, {220, 84})->AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    screen::MakeColoredButton("ConfirmFightButton", panel, "⚔️ Fight", {130, -80}, {220, 84}, screen::WarnColor)
        ->AddListener([panelRef, master] {
            if (panelRef) panelRef->SetActive(false);
            if (master) master->ToBattleScene();
        });
    panel->SetActive(false);
    return panel;
}

}  // namespace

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
        screen::MakeShape("HeaderEdge", canvas, "rect", {screen.x / 2, screen.y - 53}, {screen.x, 3}, screen::RimColor, 1);
    }
    GameObject* purseObject = screen::Make("Coins", canvas, {0, 0});
    auto* purse = purseObject->AddComponent<CoinManager>();
    const RunSettings& settings = Content::Settings();
    purse->count = settings.startingCoins;
    purse->notEnoughTime = NotEnoughTime;
    if (drawn) {
        purse->coinDisplay = MakeCounter("Count", purseObject, {114, screen.y - 26}, "🪙", "Coins", "0", 190);
        purse->coinDisplay->color = PriceColor;
        auto* tierReadout = screen::Make("TierReadout", canvas)->AddComponent<TierReadout>();
        tierReadout->label = screen::MakeLabel("ShopTier", canvas, "", {screen.x / 2 - 90, screen.y - 26}, 22, {240, 36});
        tierReadout->label->color = TitleColor;
        tierReadout->label->sortingOrder = 3;
    }

    platform::TextLabel* notice = screen::MakeLabel("NotEnough", canvas, "🪙 Not enough coins!", {470, 384}, 24, {340, 44});
    notice->sortingOrder = 31;
    screen::MakeShape("Back", &notice->gameObject(), "roundrect", {}, {340, 46}, screen::WarnColor, 30);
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
    // "Tap to go on": a press around the pop-up closes it too, and never reaches the table.
    const platform::Ref<GameObject> tierRef = tierPopup;
    screen::MakePressBlocker(tierPopup)->onPress = [tierRef] {
        if (tierRef) tierRef->SetActive(false);
    };
    if (drawn) {
        auto* tierPanel = tierPopup->AddComponent<platform::Image>();
        tierPanel->size = tierSize;
        tierPanel->color = PopUpColor;
        tierPanel->sortingOrder = 40;
        screen::MakeFrame(tierPopup, tierSize, screen::RimColor, 4, 40);
        screen::MakeShape("Glow", tierPopup, "glow", {0, 40}, {260, 200}, Color::FromRgba(0xffd86a50), 40);
        platform::TextLabel* tierTitle = screen::MakeLabel("Title", tierPopup, "New recruits arrive!", {0, 118}, 28, {420, 40});
        tierTitle->color = TitleColor;
        tierTitle->sortingOrder = 41;
        tiers->tierImage = screen::MakeImage("Picture", tierPopup, "", {0, 36}, {104, 104});
        tiers->tierImage->sortingOrder = 41;
    }
    // Read back for the pop-up's analytics event, so it is made with a screen or without.
    tiers->tierLabel = screen::MakeLabel("Tier", tierPopup, "Tier {0}", {0, -46}, 34, {300, 46});
    tiers->tierLabel->sortingOrder = 41;
    if (drawn) {
        tiers->turnLabel = screen::MakeLabel("Turn", tierPopup, "Turn {0}", {0, -86}, 22, {300, 34});
        tiers->turnLabel->color = screen::MutedTextColor;
        tiers->turnLabel->sortingOrder = 41;
        platform::TextLabel* tapHint = screen::MakeLabel("Hint", tierPopup, "Tap to go on", {0, -124}, 22, {300, 30});
        tapHint->color = screen::MutedTextColor;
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
        readHint->color = screen::MutedTextColor;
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
        rollCost->labelColor = screen::TextColor;
        rollCost->face = roll->GetComponent<platform::Image>();
        rollCost->faceColor = screen::ButtonColor;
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
        screen::MakeColoredButton("BattleButton", canvas, "⚔️ Battle!", {1090, 56}, {300, 84}, screen::GoodColor, 30);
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
    ui->freezeBtn = screen::MakeColoredButton("FreezeButton", canvas, "❄️ Freeze", {690, 56}, buttonSize, screen::CoolColor);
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

    BuildCoach(screen);
    if (drawn) {
        // The front of the line: the leftmost cell fights first.
        platform::TextLabel* front = world::MakeLabel("FrontMark", nullptr, "▲ Front: fights first",
                                                      TeamRowAt + Vec3{1.5f, -1.42f}, 22, {4.8f, 0.36f});
        front->align = platform::TextAlign::Left;
        front->oneLine = true;
        front->color = TitleColor;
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
