/*
 * Start looks for a saved run and keeps it in `saved`, which the button handlers consult. Play and
 * daily presses go through AskFirst, which either opens the question or lets the run begin at
 * once. Both paths end in StartNewRun(bool), which removes the save before loading the shop scene;
 * ContinueRun hands the save to Resume instead.
 */
#include "frontend/Main.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "game/AnalyticsManager.h"
#include "game/DailyRun.h"
#include "game/SavedRun.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace Main_menu {

void Main::Start() {
    if (auto* label = dailyLine.Get()) label->SetText(Game::DailyRun::ButtonLine(Game::DailyRun::Today()));
    Storage::SavedRun::Found found = Storage::SavedRun::Look();
    saved = std::move(found.save);
    if (auto* label = saveProblem.Get()) {
        label->SetText(found.problem);
        label->gameObject().SetActive(!found.problem.empty());
    }
    if (auto* button = continueButton.Get()) button->SetActive(saved.has_value());
    if (auto* line = subtitle.Get()) line->SetActive(!saved);
    if (auto* label = continueLabel.Get(); label && saved) {
        const Storage::PlayerInfo& player = saved->run.playerInfo;
        // The format is authored text, so a malformed one is logged and the label stays as it was.
        try {
            label->SetText(fmt::vformat(label->text, fmt::make_format_args(player.timeCount, player.heartsCount, player.winCount)));
        } catch (const fmt::format_error& error) {
            platform::Debug::LogError(fmt::format("Continue label \"{}\" is not a format: {}", label->text, error.what()));
        }
    }
}

bool Main::AskFirst(bool daily) {
    if (!saved) return false;
    auto* question = replaceQuestion.Get();
    // With no question object set, false lets the new run replace the save unasked.
    if (!question) return false;
    dailyAsked = daily;
    question->SetActive(true);
    return true;
}

void Main::StartGame() {
    if (!AskFirst(false)) StartNewRun();
}

void Main::StartDailyRun() {
    if (!AskFirst(true)) StartNewRun(true);
}

// AskFirst stored the kind of run in dailyAsked, so confirming after a daily press starts the
// daily run.
void Main::StartNewRun() { StartNewRun(dailyAsked); }

void Main::StartNewRun(bool daily) {
    if (saved) Storage::SavedRun::Remove();
    saved.reset();
    if (daily) {
        Game::DailyRun::Begin(Game::DailyRun::Today());
    } else if (auto* analytics = AnalyticsManager::Instance()) {
        analytics->SendEvent("OnClick_MenuPlay");
    }
    gameObject().engine().LoadScene(ShopSceneIndex);
}

void Main::KeepSavedRun() {
    if (auto* question = replaceQuestion.Get()) question->SetActive(false);
}

void Main::ContinueRun() {
    if (!saved) return;
    Storage::SavedRun::Resume(std::move(*saved), gameObject().engine());
    // A moved-from optional still holds a value; the reset makes a second press stop at the check
    // above.
    saved.reset();
}

}  // namespace Main_menu
