/*
 * Judges whether a dragged holder may be dropped on a slot, then carries the drop out as a
 * purchase, sale, freeze toggle, merge, move or swap. A drop takes two calls in order: CanReceive
 * checks it and, for a dragged unit, records in sameUnits whether it is a merge, then Receive and
 * Teach read that flag. A slot and its holder point at each other through dragAndDrop and
 * currentSlot, so a move has to update both links and the holder's position. The sprite methods do
 * nothing when their sprite is absent.
 */
#include "shop/Slot.h"

#include <cmath>

#include "platform/GameObject.h"
#include "shop/Booster.h"
#include "shop/Coach.h"
#include "game/CoinManager.h"
#include "shop/DragAndDrop.h"
#include "shop/Freezable.h"
#include "shop/MenuUI.h"
#include "shop/MenuUnit.h"

const char* ToString(Slot::Type type) {
    switch (type) {
        case Slot::Type::Shop: return "Shop";
        case Slot::Type::Player: return "Player";
        case Slot::Type::Bin: return "Bin";
        case Slot::Type::Freezer: return "Freezer";
    }
    return "?";
}

bool Slot::HasHolder() const { return dragAndDrop.Get() != nullptr; }

ISlotable* Slot::Content() const {
    DragAndDrop* holder = dragAndDrop.Get();
    return holder ? holder->slotable.Get() : nullptr;
}

void Slot::ShowArrow(bool current) {
    if (auto* a = arrow.Get()) {
        a->picture = current ? arrowOn : arrowOff;
        a->gameObject().SetActive(true);
    }
}

void Slot::ShowArrowMerge() {
    if (auto* a = arrow.Get()) {
        a->picture = arrowMerge;
        a->gameObject().SetActive(true);
    }
}

void Slot::HideArrow() {
    if (auto* a = arrow.Get()) a->gameObject().SetActive(false);
}

void Slot::ShowBoosterMark(bool current) {
    if (auto* m = boosterMark.Get()) {
        m->picture = current ? boosterMarkOn : boosterMarkOff;
        m->gameObject().SetActive(true);
    }
}

void Slot::HideBoosterMark() {
    if (auto* m = boosterMark.Get()) m->gameObject().SetActive(false);
}

void Slot::ShowHover(bool shown) {
    if (auto* h = hover.Get(); h && h->gameObject().activeSelf() != shown) h->gameObject().SetActive(shown);
}

// The link is dropped at once, without waiting for the destruction to take effect, so the slot
// counts as empty as soon as this returns.
void Slot::Clear() {
    if (DragAndDrop* holder = dragAndDrop.Get()) {
        holder->gameObject().Destroy();
        dragAndDrop = nullptr;
    }
}

platform::Vec3 Slot::DropCentre() const { return gameObject().Position() + platform::Vec3(0, dragOffsetY, 0); }

bool Slot::IsNear(platform::Vec3 position) const {
    const platform::Vec3 d = position - DropCentre();
    // Both sides must be positive for the box to count; otherwise the circle is used. The box has
    // no depth of its own, so dragRadius limits z. All comparisons are strict, so a point exactly
    // on the edge is outside.
    if (dropSize.x > 0 && dropSize.y > 0)
        return std::abs(d.x) < dropSize.x / 2 && std::abs(d.y) < dropSize.y / 2 && std::abs(d.z) < dragRadius;
    // Compares squares to avoid a root. With radius 0.5 the limit is 0.25: an offset of (0.3, 0.3,
    // 0) gives 0.18 and is near, (0.4, 0.4, 0) gives 0.32 and is not.
    return d.x * d.x + d.y * d.y + d.z * d.z < dragRadius * dragRadius;
}

// The target type is compared with this slot's own type, so the answer is about a drop here. A
// holder without a current slot matches no pair.
bool Slot::FromTo(const DragAndDrop& drag, Type from, Type to) const {
    const Slot* source = drag.currentSlot.Get();
    return source && source->type == from && type == to;
}

// A slot without a coin manager can afford nothing, so purchases into it are refused.
bool Slot::EnoughMoney(const ISlotable& content) const {
    CoinManager* purse = coinManager.Get();
    return purse && purse->AtLeast(content.Price());
}

bool Slot::CanReceive(DragAndDrop& drag) {
    const bool free = IsEmpty() && type != Type::Shop;
    // Leaves before sameUnits is refreshed. That works because Receive and Teach also finish with
    // the freezer before they read the flag.
    if (type == Type::Freezer) return FromTo(drag, Type::Shop, Type::Freezer);

    const Slot* source = drag.currentSlot.Get();
    ISlotable* dragged = source ? source->Content() : nullptr;
    if (!dragged) return false;

    if (BoosterIn(dragged)) {
        if (free) return false;  // a booster needs a unit to land on
        if (!FromTo(drag, Type::Shop, Type::Player)) return false;
        return EnoughMoney(*dragged);
    }

    if (auto* unit = UnitIn(dragged)) {
        auto* mine = UnitIn(Content());
        // Being dropped on its own cell is no merge, hence mine != unit. Kinds are compared by
        // template, so two separate units of one template match.
        sameUnits = mine && mine != unit && mine->creationInfo->unitTemplate == unit->creationInfo->unitTemplate &&
                    !FromTo(drag, Type::Shop, Type::Shop);
        // Accepted whatever the target cell holds: an empty cell means a move, the same kind a
        // merge, another kind a swap.
        if (FromTo(drag, Type::Player, Type::Player)) return true;
        if (FromTo(drag, Type::Shop, Type::Player)) {
            // The purse is asked before the cell is looked at, so too few coins refuse the drop
            // even where the unit would merge.
            if (!EnoughMoney(*dragged)) return false;
            return free || sameUnits;
        }
        if (FromTo(drag, Type::Player, Type::Bin)) return free || sameUnits;
        return false;
    }
    return false;
}

void Slot::Teach(const DragAndDrop& drag) const {
    using Lesson = Coach::Lesson;
    const Slot* source = drag.currentSlot.Get();
    if (type == Type::Freezer) return Coach::Learnt(Lesson::Freeze);
    if (type == Type::Bin) return Coach::Learnt(Lesson::Sell);
    if (BoosterIn(source ? source->Content() : nullptr)) return Coach::Learnt(Lesson::Feed);
    // Buying a unit onto one of its own kind teaches two lessons, Buy here and Merge below.
    if (FromTo(drag, Type::Shop, Type::Player)) {
        Coach::Learnt(Lesson::Buy);
    } else if (!sameUnits) {
        Coach::Learnt(Lesson::Order);  // a move or a swap within the team
    }
    if (sameUnits) Coach::Learnt(Lesson::Merge);
}

void Slot::Receive(DragAndDrop& drag) {
    // Must come first: Teach looks at the source's content and at currentSlot, which the steps
    // below can change.
    Teach(drag);
    Slot* source = drag.currentSlot.Get();
    if (FromTo(drag, Type::Shop, Type::Player)) {
        if (ISlotable* content = drag.slotable.Get()) content->Buy();
    } else if (type == Type::Freezer) {
        // The holder stays where it is; on release it returns to its own cell.
        if (ISlotable* content = source ? source->Content() : nullptr)
            if (auto* component = dynamic_cast<platform::Component*>(content))
                if (auto* freezable = component->GetComponent<Freezable>())
                    freezable->SetIsFrozen(!freezable->IsFrozen());
        return;
    } else if (type == Type::Bin) {
        // A unit's Sell empties its cell and destroys it, so the step below finds nothing to move.
        if (ISlotable* content = drag.slotable.Get()) content->Sell();
    }

    if (source && source->Content()) {
        ISlotable* content = source->Content();
        if (auto* unit = UnitIn(content)) {
            // Relies on CanReceive having just run for this same drag; a flag left from another
            // drop would choose the wrong branch.
            if (sameUnits) {
                if (auto* mine = UnitIn(Content())) mine->Merge(*unit);
                source->dragAndDrop = nullptr;
            } else {
                // Move or swap: the source takes whatever this slot held.
                source->dragAndDrop = dragAndDrop;
                // The source has taken over this slot's holder before the link below is
                // overwritten, otherwise the displaced unit would be lost. If this slot was empty,
                // the source ends up empty too. On a drop onto its own cell, displaced is the
                // dragged holder itself and everything ends where it began.
                if (DragAndDrop* displaced = source->dragAndDrop.Get()) {
                    displaced->currentSlot = source;
                    displaced->gameObject().SetPosition(source->gameObject().Position());
                }
                dragAndDrop = &drag;
                drag.currentSlot = this;
                drag.gameObject().SetPosition(gameObject().Position());
            }
        } else if (auto* booster = BoosterIn(content)) {
            // The shop cell empties itself once the bought booster's destruction takes effect.
            if (auto* mine = UnitIn(Content())) mine->Merge(*booster);
        }
    }

    // Runs after the move so that Content() is the unit now standing here. The callback fires for
    // buys, merges and moves into a team cell alike.
    if (type == Type::Player) {
        if (auto* mine = UnitIn(Content()))
            if (auto* view = mine->tierView.Get()) view->ChangeIconToLvl();
        if (MenuUI::onSell) MenuUI::onSell();
    }
}

// Only links and places the holder. One that was here before is neither destroyed nor moved, so a
// caller replacing content has to clear the slot first.
void Slot::ReceiveInit(DragAndDrop& drag) {
    dragAndDrop = &drag;
    drag.currentSlot = this;
    drag.gameObject().SetPosition(gameObject().Position());
    if (type == Type::Player)
        if (auto* unit = UnitIn(Content()))
            if (auto* view = unit->tierView.Get()) view->ChangeIconToLvl();
}
