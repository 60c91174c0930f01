#include "shop/Coach.h"

#include "platform/Preferences.h"

bool Coach::Done() { return platform::Preferences::Current().GetInt(DoneKey) == 1; }

void Coach::Start() {
    if (Done() || steps.empty()) {
        gameObject().SetActive(false);
        return;
    }
    index = 0;
    ShowStep();
}

void Coach::Next() {
    if (++index >= steps.size()) {
        Finish();
        return;
    }
    ShowStep();
}

void Coach::Skip() { Finish(); }

void Coach::ShowStep() {
    const Step& step = steps[index];
    if (auto* label = text.Get()) label->SetText(step.text);
    if (auto* label = progress.Get()) label->SetText(std::to_string(index + 1) + " / " + std::to_string(steps.size()));
    if (auto* point = pointer.Get()) {
        const bool shown = step.pointAt.x != 0 || step.pointAt.y != 0;
        point->SetActive(shown);
        if (shown) point->SetPosition(step.pointAt);
    }
}

void Coach::Finish() {
    platform::Preferences::Current().SetInt(DoneKey, 1);
    if (auto* point = pointer.Get()) point->SetActive(false);
    gameObject().SetActive(false);
}
