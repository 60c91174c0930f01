#include "shop/MenuUI.h"

#include <string>

#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "shop/Booster.h"
#include "shop/DragAndDrop.h"
#include "shop/Freezable.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/Selectable.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"

std::function<void()> MenuUI::onFreeze;
std::function<void()> MenuUI::onSell;

void MenuUI::SetShown(platform::Button* button, bool shown) {
    if (!button) return;
    if (auto* image = button->GetComponent<platform::Image>()) image->enabled = shown;
    button->enabled = shown;
}

// Reads the button's own flag, not the picture's; a missing button counts as hidden.
bool MenuUI::IsShown(const platform::Button* button) { return button && button->enabled; }

// OnSelected holds a list of listeners keyed by this object, whereas onFreeze and onSell hold one
// handler each, so assigning them replaces whatever was set.
void MenuUI::OnEnable() {
    Selectable::OnSelected.Add(this, [this] { UpdateBtn(); });
    onFreeze = [this] { UpdateBtn(); };
    onSell = [this] { UpdateBtn(); };
}

// The handlers capture this, so they must go before the object does. Remove drops one entry,
// matching the single Add in OnEnable.
void MenuUI::OnDisable() {
    Selectable::OnSelected.Remove(this);
    onFreeze = nullptr;
    onSell = nullptr;
}

void MenuUI::Start() {
    if (auto* label = hearts.Get()) label->SetText(std::to_string(Storage::Run().playerInfo.heartsCount));
    if (auto* label = time.Get()) label->SetText(std::to_string(Storage::Run().playerInfo.timeCount));
    if (auto* label = win.Get()) label->SetText(std::to_string(Storage::Run().playerInfo.winCount) + "/10");
    masterMenu = gameObject().engine().FindObjectOfType<MasterMenu>();
}

namespace {
// False as well when the content has no holder or its holder has no slot.
bool InSlotOfType(const platform::Component& content, Slot::Type type) {
    auto* holder = content.GetComponent<DragAndDrop>();
    Slot* slot = holder ? holder->currentSlot.Get() : nullptr;
    return slot && slot->type == type;
}
}  // namespace

// The cache is keyed by the selected object and refilled when another one is passed. The slot is
// not cached, because it changes as the object is dragged; callers read it through the holder each
// time.
const MenuUI::Selected& MenuUI::Look(Selectable& selectable) {
    if (looked.selectable.Get() != &selectable) {
        looked.selectable = &selectable;
        looked.unit = selectable.GetComponent<MenuUnit>();
        looked.booster = looked.unit ? nullptr : selectable.GetComponent<Booster>();
        looked.holder = selectable.GetComponent<DragAndDrop>();
    }
    return looked;
}

void MenuUI::UpdateBtn() {
    Selectable* selectable = Selectable::selectedUnit.Get();
    if (!selectable) {
        SetShown(freezeBtn.Get(), false);
        SetShown(unfreezeBtn.Get(), false);
        SetShown(sellBtn.Get(), false);
        return;
    }
    const Selected& look = Look(*selectable);
    MenuUnit* unit = look.unit.Get();
    if (unit) {
        // Membership is decided by what the team cells contain, not by the type of the unit's
        // slot. A unit found there can be sold but not frozen.
        SlotCollection* team = masterMenu ? masterMenu->playerCollection.Get() : nullptr;
        if (team)
            for (std::size_t i = 0; i < team->CellCount(); ++i)
                if (const Slot* cell = team->Cell(i); cell && cell->Content() == unit) {
                    SetShown(freezeBtn.Get(), false);
                    SetShown(unfreezeBtn.Get(), false);
                    SetShown(sellBtn.Get(), true);
                    return;
                }
    }
    SetShown(sellBtn.Get(), false);
    const Slot* slot = look.holder ? look.holder->currentSlot.Get() : nullptr;
    auto showFreeze = [&](bool frozen) {
        // Something in a Player slot that the team search did not match leaves both freeze buttons
        // as they were.
        if (slot && slot->type == Slot::Type::Player) return;
        // Exactly one of the two is shown: an unfrozen offer gets the freeze button, a frozen one
        // the unfreeze button.
        SetShown(freezeBtn.Get(), !frozen);
        SetShown(unfreezeBtn.Get(), frozen);
    };
    if (unit) {
        showFreeze(unit->IsFrozen());
    } else if (Booster* booster = look.booster.Get()) {
        showFreeze(booster->IsFrozen());
    }
}

void MenuUI::Sell() {
    Selectable* selected = Selectable::selectedUnit.Get();
    if (!selected) return;
    auto* holder = selected->GetComponent<DragAndDrop>();
    if (!holder) return;
    // Offers still in a shop cell are not the player's to sell. A holder without a slot passes
    // this check.
    if (Slot* slot = holder->currentSlot.Get(); slot && slot->type == Slot::Type::Shop) return;
    if (auto* unit = selected->GetComponent<MenuUnit>()) {
        unit->Sell();
    } else if (auto* booster = selected->GetComponent<Booster>()) {
        booster->Sell();
    }
}

void MenuUI::Freeze() {
    Selectable* selected = Selectable::selectedUnit.Get();
    if (!selected) return;
    if (auto* unit = selected->GetComponent<MenuUnit>()) {
        // A team unit cannot be frozen.
        if (!InSlotOfType(*unit, Slot::Type::Player))
            if (auto* f = unit->freezable.Get()) f->SetIsFrozen(!f->IsFrozen());
    } else if (auto* booster = selected->GetComponent<Booster>()) {
        if (auto* f = booster->freezable.Get()) f->SetIsFrozen(!f->IsFrozen());
    }
    // Refreshes the buttons even when nothing was toggled, as for a team unit.
    UpdateBtn();
}

void PointerBlocked::OnPointerDown() { gameObject().SetActive(false); }

// A press held from before the notice showed is not one made after reading it.
void HidesOnAnyPress::OnEnable() { wasHeld = gameObject().engine().input.PointerHeld(); }

void HidesOnAnyPress::Update() {
    const bool held = gameObject().engine().input.PointerHeld();
    if (held && !wasHeld) gameObject().SetActive(false);
    wasHeld = held;
}
