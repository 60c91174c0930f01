#pragma once

#include <string>
#include <vector>

#include "model/Unit.h"
#include "platform/Blueprint.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace test {

// Pictures the test unit badge uses for tier k: "dice<k>" and "lvl<k>", tiers 1 to 6.
inline constexpr int BadgeTiers = 6;
inline const platform::Color DamageTextColor{1, 0, 0, 1};
inline const platform::Color HealTextColor{0, 1, 0, 1};

// Gives a unit object the parts an authored unit blueprint has, wired into the unit's fields:
// children "Health", "Damage", "Picture", "SkillPopUpPoint", "HpChangeTextPoint", "Badge" (a TierView
// with "Dice", "Lvl" and "ExpBar" holding "LvlNum" and "LvlBar"), "BoosterParticle", an Animator on
// the unit's object, and a floating-text blueprint that makes "ChangeHp" labels.
void AddUnitParts(Unit& unit);

// A fresh object with a T (any Unit-derived component) and its parts, awake when this returns.
template <class T>
T* MakeUnit(platform::GameObject* parent = nullptr, const std::string& name = "Unit") {
    platform::Engine& engine = platform::Engine::Current();
    platform::Engine::BuildScope scope(engine);
    T* unit = engine.CreateObject(name, parent)->template AddComponent<T>();
    AddUnitParts(*unit);
    return unit;
}

// The same as a blueprint, for code under test that copies unit blueprints.
template <class T>
platform::Blueprint<T> UnitBlueprint(const std::string& name = "Unit") {
    return platform::Blueprint<T>([name](platform::GameObject* parent) { return MakeUnit<T>(parent, name); });
}

// A concrete Unit that records what the hooks were told.
class TestUnit : public Unit {
public:
    int healthDepletedCount = 0;
    std::vector<int> levelsReached;  // lvl at each OnLevelReached

protected:
    void OnHealthDepleted() override { ++healthDepletedCount; }
    void OnLevelReached() override { levelsReached.push_back(lvl); }
};

// The floating texts of the scene, in creation order.
std::vector<platform::TextLabel*> FloatingTexts(const platform::Engine& engine);

}  // namespace test
