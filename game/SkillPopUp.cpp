#include "game/SkillPopUp.h"

#include <algorithm>

#include "model/BoosterTemplate.h"
#include "model/Unit.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace {
bool UnderCanvas(const platform::GameObject& object) {
    const platform::GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    return root->GetComponent<platform::Canvas>() != nullptr;
}
}  // namespace

void SkillPopUp::Show(const Skill* skill, Unit& unit, bool isBattle) {
    if (auto* label = unitName.Get()) label->SetText(unit.name);
    if (auto* image = unitImage.Get()) {
        const UnitTemplate* unitTemplate = unit.creationInfo ? unit.creationInfo->unitTemplate : nullptr;
        image->picture = unitTemplate ? unitTemplate->sprite : std::string();
    }
    if (auto* label = description.Get()) label->SetText(skill ? skill->description : std::string());
    gameObject().SetActive(true);
    if (!isBattle) return;

    if (auto* point = unit.skillPopUpPoint.Get()) {
        platform::Vec3 at = point->Position();
        // A pop-up on a screen canvas sits at the unit's place on the screen.
        if (UnderCanvas(gameObject())) {
            if (!camera) camera = platform::Camera::Main();
            if (camera) at = platform::Vec3(camera->WorldToScreen(at));
        }
        gameObject().SetPosition(at);
    }
    std::erase_if(timers, [](const platform::RoutineHandle& timer) { return !timer.IsRunning(); });
    // An earlier timer is not cancelled: it still hides the pop-up two seconds after its own Show.
    timers.push_back(StartRoutine(Hide(2)));
}

void SkillPopUp::Show(const BoosterTemplate* booster) {
    if (auto* label = unitName.Get()) label->SetText(booster ? booster->name : std::string());
    if (auto* image = unitImage.Get()) image->picture = booster ? booster->sprite : std::string();
    if (auto* label = description.Get()) label->SetText(booster ? booster->description : std::string());
    gameObject().SetActive(true);
}

platform::Routine SkillPopUp::Hide(float time) {
    co_await platform::WaitSeconds{time};
    gameObject().SetActive(false);
}

void SkillPopUp::OnDisable() {
    // Deactivation ends every timer running on the pop-up.
    for (auto& timer : timers) StopRoutine(timer);
    timers.clear();
}
