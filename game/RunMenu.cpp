/*
 * Steps through the menu's panels on Escape or on calls from outside, and freezes the scene by
 * setting the clock's time scale to 0. Open and Resume work as a pair around `open` and
 * `resumeTimeScale`. The panel handles may stay empty until BuildPanels has run, which Shown and
 * SetShown allow for.
 */
#include "game/RunMenu.h"

#include "game/SavedRun.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Input.h"

void RunMenu::Update() {
    if (!gameObject().engine().input.GetKeyDown(platform::Key::Escape)) return;
    if (runSummary && runSummary->gameObject().activeSelf()) return;  // the run is over
    // One step for each press, topmost panel first: with the settings over the open menu, one
    // Escape hides the settings and the next resumes.
    if (Shown(settings) && open) {
        SetShown(settings, false);
    } else if (Shown(confirmation)) {
        KeepPlaying();
    } else if (open) {
        Resume();
    } else if (button && button->ActiveInHierarchy()) {
        Open();
    }
}

// Mirrors the first test in Update; if Update comes to react to anything else, this must too.
bool RunMenu::Resting() const { return !gameObject().engine().input.GetKeyDown(platform::Key::Escape); }

void RunMenu::BuildPanels() {
    if (!buildPanels) return;
    // Moved out and cleared before the call, so a builder that reaches BuildPanels again finds
    // nothing left to run.
    const auto build = std::move(buildPanels);
    buildPanels = nullptr;
    // Awoken together once all is made, as the parts of a scene are.
    const platform::Engine::BuildScope scope(gameObject().engine());
    build(*this);
}

void RunMenu::Open() {
    // A second Open would store 0 as the scale to return to, and Resume would then leave the scene
    // frozen.
    if (open) return;
    BuildPanels();
    open = true;
    auto& clock = gameObject().engine().clock;
    resumeTimeScale = clock.timeScale;
    clock.timeScale = 0;
    SetShown(panel, true);
}

void RunMenu::Resume() {
    if (!open) return;
    open = false;
    SetShown(settings, false);
    SetShown(confirmation, false);
    SetShown(panel, false);
    gameObject().engine().clock.timeScale = resumeTimeScale;
}

void RunMenu::OpenSettings() {
    BuildPanels();
    SetShown(settings, true);
}

void RunMenu::AskToAbandon() {
    BuildPanels();
    SetShown(confirmation, true);
}

void RunMenu::KeepPlaying() { SetShown(confirmation, false); }

void RunMenu::Abandon() {
    Storage::Run().playerInfo.heartsCount = 0;
    Storage::Run().playerInfo.lostBattle = true;
    Storage::SavedRun::Remove();
    SetShown(confirmation, false);
    SetShown(panel, false);
    SetShown(button, false);
    open = false;
    // The scene stays still under the summary; its continue button comes on real time.
    if (auto* summary = runSummary.Get()) summary->gameObject().SetActive(true);
}
