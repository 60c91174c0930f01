#include "model/Unit.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "model/Limits.h"
#include "model/Numbers.h"
#include "platform/Log.h"

Unit::~Unit() = default;

void Unit::Construct(std::shared_ptr<UnitCreationInfo> info) {
    if (!info) throw std::invalid_argument("Template is null");
    creationInfo = std::move(info);
    UnitTemplate* unitTemplate = creationInfo->unitTemplate;
    if (!unitTemplate) {
        built = false;
        platform::Debug::Log("NULL " + creationInfo->ToString());
        return;
    }

    name = unitTemplate->name;
    // Permanent and one-battle modifiers count alike.
    maxHealth = creationInfo->StartHealth();
    SetDamage(creationInfo->StartDamage());
    SetHealth(maxHealth);

    if (spriteRenderer) spriteRenderer->picture = unitTemplate->sprite;
    skills = std::span<Skill>(unitTemplate->skills);
    built = true;
    SetTotalExp(creationInfo->totalExp);
    SetBoosterTemplate(creationInfo->boosterTemplate);
    if (tierView) tierView->SetTier(unitTemplate->tier);
}

void Unit::SetHealth(std::int32_t value) {
    if (health != 0 && health != value) ShowHealthChange(health, value);
    if (healthUI) healthUI->SetText(std::to_string(value));
    health = value;
    if (value <= 0) OnHealthDepleted();
    if (health > maxHealth) maxHealth = health;
}

void Unit::ShowHealthChange(std::int32_t oldValue, std::int32_t newValue) {
    if (!hpChangeTextBlueprint) return;
    // A child of the unit: it follows the unit and is gone with it, so a number never seems to
    // belong to the unit that steps into a fallen one's place.
    platform::GameObject* point = hpChangeTextPoint ? hpChangeTextPoint.Get() : &gameObject();
    platform::TextLabel* text = hpChangeTextBlueprint.Instantiate(point);
    if (!text) return;
    // The match end clears every floating text by this part of the name.
    if (text->gameObject().name.find("ChangeHp") == std::string::npos) text->gameObject().name += " ChangeHp";
    const std::int64_t difference = static_cast<std::int64_t>(newValue) - oldValue;
    text->SetText((difference < 0 ? "\u2212" : "+") + std::to_string(std::llabs(difference)));
    text->color = difference < 0 ? damageTextColor : healTextColor;
}

void Unit::SetDamage(std::int32_t value) {
    if (damageUI) damageUI->SetText(std::to_string(value));
    damage = value;
}

std::int32_t Unit::MaxExp() const { return SaturateToInt(static_cast<std::int64_t>(expFactor) * lvl); }
std::int32_t Unit::LastMax() const { return SaturateToInt(static_cast<std::int64_t>(expFactor) * (lvl - 1)); }
std::int32_t Unit::Exp() const { return SaturatingSub(TotalExp(), LastMax()); }

void Unit::SetTotalExp(std::int32_t value) {
    creationInfo->totalExp = value;
    // With a factor of 0 or less every level would be passed at once; such a unit keeps its level.
    // The level cap bounds the level-ups (and their casts) that any amount of experience can bring.
    if (expFactor > 0) {
        while (lvl < Limits::MaxLevel &&
               static_cast<std::int64_t>(value) - static_cast<std::int64_t>(expFactor) * (lvl - 1) >
                   static_cast<std::int64_t>(expFactor) * lvl) {
            ++lvl;
            OnLevelReached();
        }
    }
    ShowLevel();
}

void Unit::ShowLevel() {
    if (lvlNumUI) lvlNumUI->SetText(std::to_string(lvl));
    if (!lvlBarUI) return;
    float fill = 1;
    if (lvl != 3 && MaxExp() > 0) fill = static_cast<float>(Exp()) / static_cast<float>(MaxExp());
    auto& scale = lvlBarUI->gameObject().localScale;
    scale.x = fill;
    scale.y = 1;
}

void Unit::SetBoosterTemplate(BoosterTemplate* value) {
    const BoosterTemplate* previous = boosterTemplate;
    boosterTemplate = value;
    BoosterParticleController* particles = boosterParticleController.Get();
    if (!particles) return;
    if (value) {
        particles->SetSprite(value->sprite);
    } else if (previous && particles->Sprite() == previous->sprite) {
        // The booster is gone, and so are its particles; a weakened mark shown instead stays.
        particles->Clear();
    }
}

Skill* Unit::CurrentSkill() const {
    if (skills.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(lvl - 1);
    return lvl >= 1 && index < skills.size() ? &skills[index] : &skills[0];
}

bool Unit::HasTrigger(Skill::Trigger trigger) const {
    if (const Skill* own = CurrentSkill(); own && own->trigger == trigger) return true;
    return boosterTemplate && boosterTemplate->skill.trigger == trigger;
}
