#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

    // Where a step's pointer stands on the screen, asked every frame while the step shows, so it
    // follows the table; nothing: no pointer.
    using Aim = std::function<std::optional<platform::Vec3>()>;
    struct Step {
        std::string text;
        Aim pointAt;
        Lesson lesson;
    };
    // A pointer that stays at one place.
    static Aim At(platform::Vec3 place) {
        return [place] { return std::optional<platform::Vec3>(place); };
    }

    std::vector<Step> steps;
    platform::Ref<platform::TextLabel> text;
    platform::Ref<platform::TextLabel> progress;  // "2 / 6"
    platform::Ref<platform::GameObject> pointer;

    void Start() override;
    void Update() override;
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
    // Off the screen, pointer and all, without ending it for good.
    void Hide();
    void PlacePointer();

    std::size_t index = 0;
};
