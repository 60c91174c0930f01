/*
 * Walks the player through the steps whose lesson bit is not yet set. Learnt, Next and Start all
 * go through ShowFrom, which settles on a step or ends the coach.
 */
#include "shop/Coach.h"

#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace {
constexpr std::uint32_t Bit(Coach::Lesson lesson) { return 1u << static_cast<unsigned>(lesson); }

// The lessons done so far, kept with the run state: a coach that shows again on the next turn goes
// on where the player is.
std::uint32_t& Lessons() { return Storage::Run().coachLessons; }
}  // namespace

bool Coach::Done() { return platform::Preferences::Current().GetInt(DoneKey) == 1; }

// Records the lesson even with no coach on show. Only the step now showing is moved on; a lesson
// learnt ahead of its step is passed over when ShowFrom gets there.
void Coach::Learnt(Lesson lesson) {
    Lessons() |= Bit(lesson);
    Coach* shown = platform::Engine::Current().FindObjectOfType<Coach>();
    if (shown && shown->index < shown->steps.size() && (Lessons() & Bit(shown->steps[shown->index].lesson)))
        shown->ShowFrom(shown->index + 1);
}

void Coach::Start() {
    if (Done() || steps.empty()) {
        // Hides without Finish, so an empty step list does not mark the coach as done.
        Hide();
        return;
    }
    ShowFrom(0);
}

void Coach::Update() { PlacePointer(); }

// Sets no lesson bit, so a coach started later shows this step again.
void Coach::Next() { ShowFrom(index + 1); }

void Coach::Skip() { Finish(); }

void Coach::ShowFrom(std::size_t from) {
    index = from;
    while (index < steps.size() && (Lessons() & Bit(steps[index].lesson))) ++index;
    if (index >= steps.size()) {
        Finish();
        return;
    }
    const Step& step = steps[index];
    if (auto* label = text.Get()) label->SetText(step.text);
    // Passed-over steps still count: with the first two of six learnt, it starts at "3 / 6".
    if (auto* label = progress.Get()) label->SetText(std::to_string(index + 1) + " / " + std::to_string(steps.size()));
    PlacePointer();
}

void Coach::PlacePointer() {
    platform::GameObject* point = pointer.Get();
    if (!point || index >= steps.size()) return;
    // Calling an empty Aim would throw, hence the test first.
    const std::optional<platform::Vec3> at = steps[index].pointAt ? steps[index].pointAt() : std::nullopt;
    point->SetActive(at.has_value());
    if (at) point->SetPosition(*at);
}

void Coach::Finish() {
    platform::Preferences::Current().SetInt(DoneKey, 1);
    Hide();
}

void Coach::Hide() {
    if (auto* point = pointer.Get()) point->SetActive(false);
    gameObject().SetActive(false);
}
