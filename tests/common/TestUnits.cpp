/*
 * Builds the children and components of a unit in code, so a test can have a working unit without
 * an authored blueprint, and finds the floating texts such units make. AddUnitParts hangs the
 * parts under the unit's object and stores them in the unit's fields. Its floating-text maker
 * names objects "ChangeHp", and FloatingTexts looks for that same name, so the two have to change
 * together.
 */
#include "tests/common/TestUnits.h"

#include "model/BoosterParticleController.h"
#include "platform/ui/ParticleEffect.h"
#include "model/TierView.h"

namespace test {

namespace {
template <class T>
T* Child(platform::GameObject& parent, const std::string& name) {
    // The engine is taken from the parent, so a child lands in the same engine as the object it
    // hangs under.
    return parent.engine().CreateObject(name, &parent)->AddComponent<T>();
}
}  // namespace

void AddUnitParts(Unit& unit) {
    platform::GameObject& root = unit.gameObject();
    platform::Engine& engine = root.engine();
    // Through MakeUnit this scope nests inside the one opened there before the unit component was
    // added.
    platform::Engine::BuildScope scope(engine);

    unit.healthUI = Child<platform::TextLabel>(root, "Health");
    unit.damageUI = Child<platform::TextLabel>(root, "Damage");
    unit.spriteRenderer = Child<platform::Sprite>(root, "Picture");
    unit.animator = root.AddComponent<platform::Animator>();
    unit.skillPopUpPoint = engine.CreateObject("SkillPopUpPoint", &root);
    platform::GameObject* textPoint = engine.CreateObject("HpChangeTextPoint", &root);
    textPoint->localPosition = {0, 1};
    unit.hpChangeTextPoint = textPoint;
    unit.damageTextColor = DamageTextColor;
    unit.healTextColor = HealTextColor;
    // The maker captures nothing and asks for the current engine when it runs, so it keeps no
    // reference to this call's locals.
    unit.hpChangeTextBlueprint = platform::Blueprint<platform::TextLabel>([](platform::GameObject* parent) {
        return platform::Engine::Current().CreateObject("ChangeHp", parent)->AddComponent<platform::TextLabel>();
    });

    Game::TierView* badge = Child<Game::TierView>(root, "Badge");
    platform::GameObject& badgeObject = badge->gameObject();
    badge->diceIcon = Child<platform::Sprite>(badgeObject, "Dice");
    badge->lvlIcon = Child<platform::Sprite>(badgeObject, "Lvl");
    platform::GameObject* expBar = engine.CreateObject("ExpBar", &badgeObject);
    badge->expBar = expBar;
    for (int tier = 1; tier <= BadgeTiers; ++tier) {
        // Tiers count from 1 but the lists from 0: "dice1" sits at index 0 and "dice6" at index 5.
        badge->diceIcons.push_back("dice" + std::to_string(tier));
        badge->lvlIcons.push_back("lvl" + std::to_string(tier));
    }
    unit.tierView = badge;
    unit.lvlNumUI = Child<platform::TextLabel>(*expBar, "LvlNum");
    unit.lvlBarUI = Child<platform::Sprite>(*expBar, "LvlBar");

    platform::GameObject* particle = engine.CreateObject("BoosterParticle", &root);
    particle->AddComponent<platform::ParticleEffect>()->looping = true;
    unit.boosterParticleController = particle->AddComponent<BoosterParticleController>();
    unit.weak = "💔";
}

std::vector<platform::TextLabel*> FloatingTexts(const platform::Engine& engine) {
    std::vector<platform::TextLabel*> texts;
    // A substring match, so a copy named "ChangeHp(Clone)" is found too.
    for (platform::TextLabel* label : engine.FindObjectsOfType<platform::TextLabel>())
        if (label->gameObject().name.find("ChangeHp") != std::string::npos) texts.push_back(label);
    return texts;
}

}  // namespace test
