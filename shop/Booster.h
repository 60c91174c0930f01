#pragma once

#include <cstdint>
#include <string>

#include "model/BoosterTemplate.h"
#include "model/Skill.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"
#include "shop/ISlotable.h"
#include "model/TierView.h"

class CoinManager;
class DragAndDrop;
class Freezable;

// A booster offer in the booster shop row. Bought by dropping it on a team unit, which eats it.
class Booster : public platform::Component, public ISlotable {
public:
    static constexpr int BoosterPrice = 3;

    BoosterTemplate* boosterTemplate = nullptr;  // catalogue record
    platform::Ref<CoinManager> coinManager;
    platform::Ref<DragAndDrop> dragAndDrop;
    platform::Ref<Game::TierView> tierView;
    std::string name;
    std::int32_t tier = 0;
    std::string description;
    Skill skill;
    platform::Ref<platform::Sprite> sprite;
    platform::Ref<Freezable> freezable;

    void Awake() override;
    void Construct(BoosterTemplate* boosterTemplate);

    int Price() const override { return BoosterPrice; }
    bool IsFrozen() const override;
    void SetIsFrozen(bool value) override;
    // A booster cannot be sold: no flow reaches this, and it only refreshes the buttons.
    void Sell() override;
    void Buy() override;
    ITemplate* Template() const override { return boosterTemplate; }
    Booster* AsBooster() override { return this; }
};
