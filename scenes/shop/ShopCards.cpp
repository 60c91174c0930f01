/*
 * Makes the blueprints for the shop's cells and for the units and boosters that are dragged
 * between them. Each blueprint takes two functions: the first adds the components that rules and
 * presses need, the second dresses that same object and fetches some of those components again, so
 * it depends on the first having run. Price tag, size and drawing order then follow the holder by
 * polling: its slot, position and pick state are compared with what was last shown, and only a
 * change is acted on.
 */
#include "scenes/shop/ShopCards.h"

#include <string>
#include <vector>

#include "game/PlayerSettings.h"
#include "game/UnitDetail.h"
#include "model/TierView.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Material.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Sprite.h"
#include "scenes/UnitCard.h"
#include "scenes/WorldBuilders.h"
#include "shop/Booster.h"
#include "shop/Freezable.h"
#include "shop/MenuUnit.h"
#include "shop/Selectable.h"

namespace shopscene {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Writes the unit's or booster's name on its plate once it is built.
class NamePlateText : public platform::Presentation {
public:
    platform::Ref<MenuUnit> unit;
    platform::Ref<Booster> booster;
    platform::Ref<platform::TextLabel> label;

    void Update() override {
        platform::TextLabel* text = label.Get();
        if (!text) return;
        // With neither a unit nor a booster set, the name falls back to the label's own text, so
        // the comparison below finds no change and the plate is left alone. Comparing on each
        // update also lets a name that is set late, or changes, reach the plate.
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
        // This scales the object itself, while FlipIn writes to the scale of its children, so the
        // two never overwrite each other.
        gameObject().localScale = held ? Vec3{1.08f, 1.08f, 1} : Vec3{1, 1, 1};
    }
    // False exactly while a lift or a return has not been shown yet, that is, while the next
    // Update would change the scale.
    bool Resting() const override { return Held() == lifted; }

private:
    bool Held() const {
        const DragAndDrop* drag = holder.Get();
        // With the holder gone the last answer is repeated, so the size stays as it is.
        if (!drag) return lifted;
        const Slot* slot = drag->currentSlot.Get();
        // Without a slot the distance counts as zero, and only a tap's pick can make the thing
        // held.
        const Vec3 d = slot ? gameObject().Position() - slot->gameObject().Position() : Vec3{};
        // The distance is compared squared, so 0.0004 means 0.02 units: an offset of 0.03 gives
        // 0.0009 and counts as held, one of 0.01 gives 0.0001 and counts as lying in the slot. A
        // thing on its way back therefore stays enlarged until it has all but arrived.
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
            // A thing without a slot is not for sale either, so its tag is hidden.
            const bool forSale = slot && slot->type == Slot::Type::Shop;
            if (tag->activeSelf() != forSale) tag->SetActive(forSale);
        }
        const bool lifted = held && held->Lifted();
        // Only a change goes further; without this check the order would climb by LiftOrder on
        // each update while the thing is held.
        if (lifted == raised) return;
        raised = lifted;
        if (lifted) {
            Raise(gameObject());
        } else {
            // LiftOrder is taken off again instead of restoring a stored order, so a change made
            // to the order while held survives. The refs are tested because a part may have been
            // destroyed in the meantime.
            for (auto& sprite : raisedSprites)
                if (sprite) sprite->sortingOrder -= LiftOrder;
            for (auto& label : raisedLabels)
                if (label) label->sortingOrder -= LiftOrder;
            raisedSprites.clear();
            raisedLabels.clear();
        }
    }

private:
    // Walks the object and its descendants and adds the same amount to each sprite and label, so
    // their order within the card is kept: a plate at 4 and its name at 5 stay one apart.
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

// A new offer turns over into its cell, as a card dealt face up.
class FlipIn : public platform::Component {
public:
    platform::Ref<DragAndDrop> holder;

    void Start() override {
        // The slot is read once, here. A thing that has no shop slot by the time Start runs is
        // shown at full width at once, as it is with reduced motion.
        const Slot* slot = holder ? holder->currentSlot.Get() : nullptr;
        flipping = slot && slot->type == Slot::Type::Shop && !Game::PlayerSettings::ReduceMotion();
        Apply(flipping ? 0.f : 1.f);
    }
    void Update() override {
        if (!flipping) return;
        // Unscaled time keeps the turn at a quarter of a second whatever the game's speed.
        age += gameObject().engine().clock.UnscaledDeltaTime();
        const float t = std::min(1.f, age / FlipSeconds);
        Apply(t);
        // As t is capped, the last step applies exactly 1 before the turn stops. After 0.1 s the
        // width is 0.4; once 0.25 s is reached the children are no longer touched.
        flipping = t < 1;
    }

private:
    static constexpr float FlipSeconds = 0.25f;
    // The parts turn, not the thing itself, so it takes presses at its full size throughout.
    void Apply(float width) {
        // The x scale is overwritten, not multiplied, and ends at 1, so a direct child is taken to
        // rest at 1. The floor of 0.02 keeps the parts from collapsing to zero width.
        for (const auto& child : gameObject().Children()) child->localScale.x = std::max(width, 0.02f);
    }
    bool flipping = false;
    float age = 0;
};

// The parts a picked-up thing has: a holder, the frozen flag, the selection and a press area so the
// pointer reaches it.
DragAndDrop* AddPickupParts(GameObject* object) {
    auto* holder = object->AddComponent<DragAndDrop>();
    holder->lift = {0, HeldLift, 0};
    object->AddComponent<platform::PressArea>()->size = PressSize;
    // AddPickupLook and the blueprints look up Freezable and Selectable without a null check, so
    // both have to be added here, in the first step.
    object->AddComponent<Freezable>();
    object->AddComponent<Selectable>()->widthOutline = 0.05f;
    return holder;
}

// Their look: the frost of a frozen thing and the selection aura. The outline goes on the picture,
// added by the caller.
void AddPickupLook(GameObject* object) {
    // The ice at 7 and the flake at 9 are drawn over the name plate at 4 and 5. The aura further
    // down, at -4 and -5, stays behind the plate but over the slot's cell at -6.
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
    object->GetComponent<Selectable>()->aura = aura;
}

// A coin tag in the card's top right corner, shown while the thing is on offer.
GameObject* MakePriceTag(GameObject* parent, int price) {
    GameObject* tag = world::Make("PriceTag", parent, {0.5f, 0.88f});
    world::MakeShape("Back", tag, "roundrect", {0, 0}, {0.66f, 0.36f}, NamePlate, 6);
    world::MakeSprite("Coin", tag, "🪙", {-0.15f, 0}, 0.28f, 7);
    platform::TextLabel* amount = world::MakeLabel("Amount", tag, std::to_string(price), {0.13f, 0}, 22, {0.34f, 0.34f});
    amount->color = palette::PriceColor;
    amount->sortingOrder = 7;
    auto* affordable = tag->AddComponent<Affordable>();
    // The same price goes to the printed label and to Affordable, so the two agree.
    affordable->price = price;
    affordable->label = amount;
    affordable->labelColor = palette::PriceColor;
    return tag;
}

// The callers pass the HeldScale that the first step added; without it ShopCardLook would see no
// lift, and the card would not rise over the table.
void MakeCardLook(GameObject* object, DragAndDrop* holder, HeldScale* held, int price) {
    auto* look = object->AddComponent<ShopCardLook>();
    look->holder = holder;
    look->held = held;
    look->priceTag = MakePriceTag(object, price);
}

platform::TextLabel* MakeNamePlate(GameObject* parent, float y) {
    world::MakeShape("NamePlate", parent, "roundrect", {0, y}, {1.76f, 0.36f}, NamePlate, 4);
    // The name starts empty and is filled in by NamePlateText. At 1.7 it is 0.06 narrower than the
    // plate, which leaves 0.03 at each end.
    platform::TextLabel* name = world::MakeLabel("Name", parent, "", {0, y}, 24, {1.7f, 0.36f});
    name->oneLine = true;
    name->color = palette::TextColor;
    name->sortingOrder = 5;
    return name;
}

GameObject* MakeEffect(const std::string& name, GameObject* parent, const std::string& picture, float size) {
    GameObject* effect = world::Make(name, parent, {0, 0.1f});
    // The burst and the glow hang on one object, so a single active flag shows or hides both.
    auto* burst = effect->AddComponent<platform::ParticleEffect>();
    burst->sheetPicture = "✨";
    burst->burstCount = 10;
    burst->speed = 1.6f;
    world::MakeSprite("Glow", effect, picture, {}, size, 10);
    effect->SetActive(false);
    return effect;
}

}  // namespace

platform::Blueprint<Slot> SlotBlueprint(Color cellColor, Vec2 cellSize) {
    return platform::Blueprint<Slot>(
        [cellSize](GameObject* parent) {
            GameObject* object = world::Make("Slot", parent);
            auto* slot = object->AddComponent<Slot>();
            slot->dragOffsetY = DropOffsetY;
            // One cell size serves as drop size, press area and drawn cell, so what the player
            // sees matches what takes a drop or a tap.
            slot->dropSize = cellSize;
            // A tap on the cell drops what a tap picked up.
            object->AddComponent<platform::PressArea>()->size = cellSize;
            object->AddComponent<SlotTapTarget>();
            return slot;
        },
        [cellColor, cellSize](Slot& slot) {
            GameObject* object = &slot.gameObject();
            world::MakeShape("Cell", object, "roundrect", {}, cellSize, cellColor, -6);
            // The hover shape is 0.1 larger than the cell in both directions, so it reaches 0.05
            // past each edge.
            platform::Sprite* hover =
                world::MakeShape("Hover", object, "roundrect", {}, cellSize + Vec2{0.1f, 0.1f}, HoverColor, HoverOrder);
            hover->gameObject().SetActive(false);
            slot.hover = hover;
            // Markers sit on the card's top row and over everything, the held thing too, so the cell
            // under the pointer shows its mark.
            platform::Sprite* arrow = world::MakeSprite("Arrow", object, "⬇️", {0, 0.72f}, 0.5f, MarkerOrder);
            arrow->gameObject().SetActive(false);
            slot.arrow = arrow;
            // The off picture is the one the arrow is made with above, and the same holds for the
            // booster mark below; change them together.
            slot.arrowOff = "⬇️";
            slot.arrowOn = "🔻";
            slot.arrowMerge = "⏫";
            platform::Sprite* mark = world::MakeSprite("BoosterMark", object, "⚪", {0, 0.72f}, 0.44f, MarkerOrder);
            mark->gameObject().SetActive(false);
            slot.boosterMark = mark;
            slot.boosterMarkOff = "⚪";
            slot.boosterMarkOn = "🟢";
        });
}

platform::Blueprint<DragAndDrop> MenuUnitBlueprint() {
    return platform::Blueprint<DragAndDrop>(
        [](GameObject* parent) {
            GameObject* object = world::Make("MenuUnit", parent);
            DragAndDrop* holder = AddPickupParts(object);
            auto* unit = object->AddComponent<MenuUnit>();
            unit->dragAndDrop = holder;
            // HeldScale belongs to this first step and not to the look, because it also resizes
            // the press area on this object.
            object->AddComponent<HeldScale>()->holder = holder;
            return holder;
        },
        [](DragAndDrop& holder) {
            GameObject* object = &holder.gameObject();
            auto* unit = object->GetComponent<MenuUnit>();
            AddPickupLook(object);
            // Only the body is shifted down by CardDrop. The object's own origin, from which
            // HeldScale measures the distance to the slot, stays where it is, and so does the
            // press area.
            GameObject* body = world::Make("Body", object, {0, -CardDrop});
            cards::UnitCardStyle style;
            style.withName = false;  // the shop's own plate, below
            const cards::UnitCardParts parts = cards::BuildUnitCard(body, style);
            parts.AssignTo(*unit);
            // The outline's material is added to the card's picture, so this can only follow the
            // building of the card.
            object->GetComponent<Selectable>()->outline = parts.picture->gameObject().AddComponent<platform::Material>();

            MakeCardLook(object, &holder, object->GetComponent<HeldScale>(), MenuUnit::UnitPrice);
            // FlipIn looks up the object's direct children at each step and keeps no list, so the
            // name plate and the effects added after this line turn as well.
            object->AddComponent<FlipIn>()->holder = &holder;
            auto* plate = object->AddComponent<NamePlateText>();
            plate->unit = unit;
            plate->label = MakeNamePlate(object, -0.86f);

            unit->mergeAffect = MakeEffect("MergeAffect", object, "💫", 1.2f);
            unit->levelUpAffect = MakeEffect("LevelUpAffect", object, "🌟", 1.4f);
        });
}

platform::Blueprint<DragAndDrop> BoosterBlueprint() {
    return platform::Blueprint<DragAndDrop>(
        [](GameObject* parent) {
            GameObject* object = world::Make("Booster", parent);
            DragAndDrop* holder = AddPickupParts(object);
            object->AddComponent<Booster>()->dragAndDrop = holder;
            object->AddComponent<HeldScale>()->holder = holder;
            return holder;
        },
        [](DragAndDrop& holder) {
            GameObject* object = &holder.gameObject();
            auto* booster = object->GetComponent<Booster>();
            AddPickupLook(object);
            // A potion-shelf plate with the booster on it.
            world::MakeShape("Shadow", object, "circle", {0, -0.42f}, {0.95f, 0.24f}, palette::Shade, -2);
            // The rim is 0.08 wider across than the plate, which leaves a ring 0.04 wide around
            // it.
            world::MakeShape("PlateRim", object, "circle", {0, 0.08f}, {1.12f, 1.12f}, BoosterPlateRim, 0);
            world::MakeShape("Plate", object, "circle", {0, 0.08f}, {1.04f, 1.04f}, BoosterPlate, 0);
            booster->sprite = world::MakeSprite("Picture", object, "", {0, 0.1f}, 0.78f, 1);
            // The sprite must be assigned before this line, as the outline's material is added to
            // its object.
            object->GetComponent<Selectable>()->outline = booster->sprite->gameObject().AddComponent<platform::Material>();

            // The badge sits at the price tag's height, in the opposite corner.
            GameObject* badge = world::Make("Badge", object, {-0.56f, 0.88f});
            booster->tierView = badge->AddComponent<Game::TierView>();
            cards::MakeTierMark(badge, {}, booster->tierView.Get());

            MakeCardLook(object, &holder, object->GetComponent<HeldScale>(), Booster::BoosterPrice);
            object->AddComponent<FlipIn>()->holder = &holder;
            auto* plate = object->AddComponent<NamePlateText>();
            // Only the booster is set here, and only the unit in the menu unit's blueprint; if
            // both were set, the unit's name would win.
            plate->booster = booster;
            plate->label = MakeNamePlate(object, -0.76f);
        });
}

}  // namespace shopscene
