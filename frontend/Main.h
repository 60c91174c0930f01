#pragma once

#include <optional>

#include "model/RunSave.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/TextLabel.h"

namespace Main_menu {

// The main menu's play, continue and daily run buttons. With a saved run the menu offers to continue
// it, and Play asks before a new run replaces it; a save that could not be read is named on the menu.
class Main : public platform::Component {
public:
    static constexpr int ShopSceneIndex = 1;

    platform::Ref<platform::TextLabel> dailyLine;          // the day and how its run went
    platform::Ref<platform::GameObject> continueButton;  // shown with a saved run
    platform::Ref<platform::TextLabel> continueLabel;     // authored as a format: {0} turn, {1} hearts, {2} wins
    platform::Ref<platform::GameObject> replaceQuestion;  // asks before Play replaces a saved run
    platform::Ref<platform::TextLabel> saveProblem;       // why a saved run could not be read
    platform::Ref<platform::GameObject> subtitle;         // gives way to the continue button

    void Start() override;
    void StartGame();
    // The run of the day (Game::DailyRun), counted or practice.
    void StartDailyRun();
    // The answer to the question: the run asked for replaces the saved one.
    void StartNewRun();
    void KeepSavedRun();
    void ContinueRun();

private:
    // With a saved run, asks before a new run (a daily one or not) replaces it; false when there
    // is nothing to ask.
    bool AskFirst(bool daily);
    void StartNewRun(bool daily);

    std::optional<Storage::RunSave> saved;
    bool dailyAsked = false;
};

}  // namespace Main_menu
