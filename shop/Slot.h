#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"
#include "shop/ISlotable.h"

class CoinManager;
class DragAndDrop;

// A fixed place that holds one content through its holder: a team cell, a shop cell, the bin or
// the freezer. It decides which drops it accepts and carries them out.
class Slot : public platform::Component {
public:
    enum class Type : std::int32_t { Shop = 0, Player = 1, Bin = 2, Freezer = 3 };

    platform::Ref<DragAndDrop> dragAndDrop;  // the holder in this slot
    platform::Ref<CoinManager> coinManager;
    Type type = Type::Shop;
    float dragRadius = 0.5f;   // world units
    float dragOffsetY = 0.4f;  // the drop circle's centre lies this far above the slot
    // When set, the drop target is this box (world units) around the drop centre instead of the
    // circle, so a cell takes a drop anywhere on it. Boxes of neighbouring slots must not overlap.
    platform::Vec2 dropSize{};
    platform::Ref<platform::Sprite> arrow;
    std::string arrowOff, arrowOn, arrowMerge;
    platform::Ref<platform::Sprite> boosterMark;
    std::string boosterMarkOff, boosterMarkOn;
    // Lit while a dragged thing is over this slot.
    platform::Ref<platform::Sprite> hover;

    // None when the slot has no holder or the holder's object is gone.
    ISlotable* Content() const;
    // No holder, or the holder's object is gone.
    bool IsEmpty() const { return !HasHolder(); }
    bool HasHolder() const;

    void ShowArrow(bool current);
    void ShowArrowMerge();
    void HideArrow();
    void ShowBoosterMark(bool current);
    void HideBoosterMark();
    void ShowHover(bool shown);

    void Clear();
    // Whether a drop of `drag` here is allowed. Records the merge case for the next Receive and may
    // show the purse's not-enough notice.
    bool CanReceive(DragAndDrop& drag);
    // Carries out a drop that CanReceive has just accepted.
    void Receive(DragAndDrop& drag);
    // Places a holder without any trade.
    void ReceiveInit(DragAndDrop& drag);
    bool IsNear(platform::Vec3 position) const;
    platform::Vec3 DropCentre() const;

    bool SameUnits() const { return sameUnits; }

private:
    bool FromTo(const DragAndDrop& drag, Type from, Type to) const;
    // Tells the coach what the drop that Receive carries out teaches.
    void Teach(const DragAndDrop& drag) const;
    bool EnoughMoney(const ISlotable& content) const;

    bool sameUnits = false;
};

const char* ToString(Slot::Type type);
