#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/TextLabel.h"

// The first-run coach of the shop: a few short steps beside the rows, each pointing at what it
// talks about. It never stands in the way: the rows and buttons take presses as ever while it shows.
// Next goes on, Skip ends it; once ended it is remembered and never shows again.
class Coach : public platform::Component {
public:
    static constexpr const char* DoneKey = "CoachDone";  // 1 once the coach was finished or skipped

    struct Step {
        std::string text;
        platform::Vec3 pointAt;  // screen position of the pointer; {} shows none
    };

    std::vector<Step> steps;
    platform::Ref<platform::TextLabel> text;
    platform::Ref<platform::TextLabel> progress;  // "2 / 6"
    platform::Ref<platform::GameObject> pointer;

    void Start() override;
    void Next();
    void Skip();

    std::size_t StepIndex() const { return index; }
    static bool Done();

private:
    void ShowStep();
    void Finish();

    std::size_t index = 0;
};
