#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "model/BoosterParticleController.h"
#include "model/BoosterTemplate.h"
#include "model/Skill.h"
#include "model/UnitCreationInfo.h"
#include "model/UnitTemplate.h"
#include "platform/Blueprint.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "model/TierView.h"

class Master;

// What a shop unit and a battle unit have in common: stats and their labels, experience and level,
// the current skill, the carried booster, and construction from a creation info.
// Every reference to another component is a Ref, so a part destroyed early reads as absent.
class Unit : public platform::Component {
public:
    ~Unit() override = 0;

    // Authored parts, set by the blueprint.
    platform::Ref<platform::TextLabel> healthUI;
    platform::Ref<platform::TextLabel> damageUI;
    platform::Ref<platform::TextLabel> lvlNumUI;
    platform::Ref<platform::Sprite> lvlBarUI;  // scaled horizontally by the experience
    platform::Ref<platform::Sprite> spriteRenderer;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> skillPopUpPoint;
    platform::Ref<Game::TierView> tierView;
    platform::Color damageTextColor;
    platform::Color healTextColor;
    platform::Blueprint<platform::TextLabel> hpChangeTextBlueprint;  // floating health change, signed
    platform::Ref<platform::GameObject> hpChangeTextPoint;           // its parent: it goes with the unit

    std::string name;
    std::int32_t maxHealth = 0;

    platform::Ref<BoosterParticleController> boosterParticleController;
    std::string weak;  // picture for the booster particle of a weakened battle unit
    platform::Ref<Master> master;  // set only by battle units

    // The template's skills, shared with every unit of that template; empty before Construct.
    std::span<Skill> skills;
    std::shared_ptr<UnitCreationInfo> creationInfo = std::make_shared<UnitCreationInfo>();
    static constexpr std::int32_t DefaultExpFactor = 10;
    std::int32_t expFactor = DefaultExpFactor;  // experience scale of one level
    static constexpr std::int32_t ExpPerMerge = 3;
    std::int32_t lvl = 1;  // only ever rises
    bool isAlive = true;
    std::int32_t lineIndex = -1;  // place in its battle line when it fell; -1 while it never fell

    // Builds the unit from the record. Throws std::invalid_argument("Template is null") for a missing
    // record; a record without a template is logged ("NULL ...") and leaves the unit unbuilt.
    // Derived classes call this first and then add their own steps.
    virtual void Construct(std::shared_ptr<UnitCreationInfo> info);
    // Construct ran with a record that has a template.
    bool IsBuilt() const { return built; }

    std::int32_t Health() const { return health; }
    // Shows the floating change (when the old health is not 0), updates the label, reports a fall
    // through OnHealthDepleted, and lets a heal raise the maximum. No clamping.
    void SetHealth(std::int32_t value);
    std::int32_t Damage() const { return damage; }
    void SetDamage(std::int32_t value);

    std::int32_t TotalExp() const { return creationInfo->totalExp; }
    // Writes the record's experience, raises the level while the experience passes the level's
    // maximum (OnLevelReached after each step), and shows level and bar.
    void SetTotalExp(std::int32_t value);
    std::int32_t MaxExp() const;   // expFactor * lvl
    std::int32_t LastMax() const;  // expFactor * (lvl - 1)
    std::int32_t Exp() const;      // TotalExp - LastMax

    BoosterTemplate* GetBoosterTemplate() const { return boosterTemplate; }
    // Stores the carried booster and hands its picture to the particle effect. Does not write
    // creationInfo->boosterTemplate; callers that want the change to last write it themselves.
    void SetBoosterTemplate(BoosterTemplate* value);

    // The skill of the current level: skills[lvl - 1], else skills[0] beyond the array, else nullptr.
    // Named CurrentSkill because the type Skill is used all over the derived classes.
    Skill* CurrentSkill() const;
    // The unit's own skill is tested first, then the carried booster's.
    bool HasTrigger(Skill::Trigger trigger) const;

protected:
    // Called by SetHealth when the new value is 0 or less, before the maximum is raised. Battle units
    // take the fallen unit out of its line here. NOTE: also reached from Construct for a unit whose
    // maximum health is 0 or less, before a derived Construct has set `master`.
    virtual void OnHealthDepleted() {}
    // Called by SetTotalExp after each level gained; lvl and CurrentSkill() are already the new ones.
    virtual void OnLevelReached() {}

    std::int32_t health = 0;
    std::int32_t damage = 0;
    BoosterTemplate* boosterTemplate = nullptr;

private:
    void ShowHealthChange(std::int32_t oldValue, std::int32_t newValue);
    void ShowLevel();

    bool built = false;
};
