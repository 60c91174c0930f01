#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/TextLabel.h"

// The first-run coach of the shop: a few short steps beside the rows, each pointing at what it
// talks about and asking the player to do one thing. It never stands in the way: the rows and buttons
// take presses as ever while it shows. Doing what a step asks moves it on, as Next does; steps whose
// lesson the player has already done (this turn or an earlier one) are passed over. Skip ends it;
// once ended it is remembered and never shows again.
class Coach : public platform::Component {
public:
    static constexpr const char* DoneKey = "CoachDone";  // 1 once the coach was finished or skipped

    // What a step asks the player to do.
    enum class Lesson : std::uint8_t { Buy, Merge, Feed, Freeze, Roll, Sell, Order, Battle };

    struct Step {
        std::string text;
        platform::Vec3 pointAt;  // screen position of the pointer; {} shows none
        Lesson lesson;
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
    // The player has done `lesson` in the shop: the coach on show, if any, moves past its steps.
    static void Learnt(Lesson lesson);

private:
    // From the step at `from` on, the first whose lesson is still to learn; past the last one, ends.
    void ShowFrom(std::size_t from);
    void Finish();

    std::size_t index = 0;
};
