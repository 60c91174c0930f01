#pragma once

class ITemplate;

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

protected:
    ISlotable() = default;
    ISlotable(const ISlotable&) = default;
    ISlotable& operator=(const ISlotable&) = default;
};
