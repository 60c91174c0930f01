#pragma once

class Booster;
class ITemplate;
class MenuUnit;

// Anything that can sit in a shop slot: a shop unit or a booster offer.
class ISlotable {
public:
    virtual ~ISlotable() = default;

    virtual int Price() const = 0;
    virtual bool IsFrozen() const = 0;
    virtual void SetIsFrozen(bool value) = 0;
    virtual void Sell() = 0;
    virtual void Buy() = 0;
    virtual ITemplate* Template() const = 0;

    // Which of the two this is: the shop asks many times a frame, and a cast across the class tree
    // from this interface costs a search each time (most of all in the browser build).
    virtual MenuUnit* AsUnit() { return nullptr; }
    virtual Booster* AsBooster() { return nullptr; }

protected:
    ISlotable() = default;
    ISlotable(const ISlotable&) = default;
    ISlotable& operator=(const ISlotable&) = default;
};

// The same for a slot's content, which may be empty.
inline MenuUnit* UnitIn(ISlotable* content) { return content ? content->AsUnit() : nullptr; }
inline Booster* BoosterIn(ISlotable* content) { return content ? content->AsBooster() : nullptr; }
