/*
 * Fills the pop-up with a booster's name, picture and description, and hides it at once or after a
 * delay.
 */
#include "battle/SkillPopUp.h"

#include "model/BoosterTemplate.h"
#include "platform/GameObject.h"

// A null booster blanks the fields, so nothing of the previous one stays visible.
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
    // Stopped before the list is cleared, while their handles are still known.
    for (auto& timer : timers) StopRoutine(timer);
    timers.clear();
}
