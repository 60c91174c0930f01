#pragma once

#include <memory>

#include "model/BoosterTemplate.h"
#include "model/Skill.h"
#include "model/Unit.h"
#include "model/UnitCreationInfo.h"
#include "model/UnitModifier.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "shop/ISlotable.h"

class Booster;
class CoinManager;
class DragAndDrop;
class Freezable;
class MasterMenu;

// A unit in the shop scene: an offer in the unit shop row or a member of the team row.
class MenuUnit : public Unit, public ISlotable {
public:
    static constexpr int UnitPrice = 3;
    static constexpr float EffectTime = 1.0f;

    platform::Ref<DragAndDrop> dragAndDrop;  // holder on the same object; its slot is the unit's cell
    platform::Ref<CoinManager> coinManager;  // set by the row that loads the unit
    platform::Ref<MasterMenu> masterMenu;
    platform::Ref<Freezable> freezable;
    // Authored children of the blueprint, hidden at the start.
    platform::Ref<platform::GameObject> mergeAffect;
    platform::Ref<platform::GameObject> levelUpAffect;

    void Awake() override;
    void Construct(std::shared_ptr<UnitCreationInfo> info) override;

    int Price() const override { return price; }
    bool IsFrozen() const override;
    void SetIsFrozen(bool value) override;
    void Sell() override;
    void Buy() override;
    ITemplate* Template() const override;
    MenuUnit* AsUnit() override { return this; }

    // Absorbs a unit of the same template and destroys it.
    void Merge(MenuUnit& unit);
    // Eats a booster: it replaces the one carried.
    void Merge(Booster& booster);
    // Recorded in the creation info and applied to the current stats; the maximum stays.
    void Modify(const UnitModifier& unitModifier);

    // The carried booster's skill first, then the unit's own, each waited for. A unit whose skills
    // do not react ends at once. Safe to run past the unit's destruction (see InnerCast).
    platform::Routine Cast(Skill::Trigger trigger);

    // The effect routine now running, for tests of the merge look.
    const platform::RoutineHandle& Affect() const { return affect; }

protected:
    void OnLevelReached() override;

private:
    // What a cast needs of its caster, kept so that a cast can go on after the caster's object is
    // gone: a sold unit's second Sell cast runs when the unit no longer exists.
    struct CastContext {
        platform::Ref<MenuUnit> caster;
        platform::Ref<CoinManager> coinManager;
        platform::Ref<MasterMenu> masterMenu;
        BoosterTemplate* booster = nullptr;
        Skill* ownSkill = nullptr;
        std::int32_t health = 0;
        std::int32_t damage = 0;
        void Refresh();
    };

    static platform::Routine InnerCast(const Skill& skill, CastContext& context);
    static platform::Routine ShowAndHideAfterSec(platform::Ref<platform::GameObject> object, float time);
    void GetHeal(std::int32_t i);
    void GetDamage(std::int32_t i);

    int price = UnitPrice;
    platform::RoutineHandle affect;
    platform::Ref<platform::GameObject> affectShown;  // the object of the running effect routine
};
