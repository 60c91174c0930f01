/*
 * Fills the end-of-run panel whenever it is enabled and leads back to the main menu. The first
 * enable also counts the run and passes its result to DailyRun::Finish. The texts are then built
 * from Storage::Run() and the final team, and the continue button pops in last.
 */
#include "game/GetRewardPanel.h"

#include <fmt/format.h>

#include "game/DailyRun.h"
#include "game/PlayerSettings.h"
#include "model/RunState.h"
#include "model/UnitTemplate.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Tween.h"

namespace {
// Grows the button from nothing to 1.1, then settles it at 1 in a second tween. Both ignore the
// time scale, because an abandoned run leaves the scene stopped and scaled tweens would not move.
void PopIn(platform::GameObject* button) {
    if (!button) return;
    button->localScale = {0, 0, 0};
    button->SetActive(true);
    // A Ref instead of the raw pointer lets the callback notice that the button was destroyed
    // during the first half.
    const platform::Ref<platform::GameObject> target = button;
    const float half = Game::PlayerSettings::MotionSeconds(0.5f);
    platform::Tween::Scale(button, 1.1f, half).SetUnscaled().OnComplete([target, half] {
        if (auto* object = target.Get()) platform::Tween::Scale(object, 1.f, half).SetUnscaled();
    });
}

void Write(const platform::Ref<platform::TextLabel>& label, const std::string& text) {
    if (auto* target = label.Get()) target->SetText(text);
}

std::string Plural(int count, const char* one, const char* many) { return fmt::format("{} {}", count, count == 1 ? one : many); }
}  // namespace

std::string GetRewardPanel::ResultLine(int battles, int wins) {
    return Plural(battles, "battle", "battles") + " \u00b7 " + Plural(wins, "win", "wins");
}

std::string GetRewardPanel::BestUnitLine(const Team& team) {
    const UnitCreationInfo* best = nullptr;
    const auto strength = [](const UnitCreationInfo& info) {
        // Widened before adding, so two large int values cannot overflow.
        return static_cast<std::int64_t>(info.StartHealth()) + info.StartDamage();
    };
    for (const auto& info : team) {
        if (!info || !info->unitTemplate) continue;
        // Units of 4 + 3 and 5 + 2 tie at 7, so totalExp decides. Both comparisons are strict,
        // which keeps the earlier unit on a full tie.
        if (!best || strength(*info) > strength(*best) ||
            (strength(*info) == strength(*best) && info->totalExp > best->totalExp))
            best = info.get();
    }
    if (!best) return {};
    return fmt::format("Best unit: {} {}  {} \u2694\ufe0f {} \u2764\ufe0f", best->unitTemplate->sprite, best->unitTemplate->name,
                       best->StartDamage(), best->StartHealth());
}

std::string GetRewardPanel::TeamLine(const Team& team) {
    std::string line;
    for (const auto& info : team) {
        if (!info || !info->unitTemplate) continue;
        line += (line.empty() ? "" : "   ") + info->unitTemplate->sprite + " " + info->unitTemplate->name;
    }
    return line.empty() ? "No team" : line;
}

void GetRewardPanel::OnEnable() {
    if (!counted) {
        // The panel opens once per finished run; the rating prompt reads this count.
        counted = true;
        auto& preferences = platform::Preferences::Current();
        preferences.SetInt("levelCount", preferences.GetInt("levelCount") + 1);
        // timeCount runs one ahead of the battles shown: a value of 6 is reported as 5 battles.
        Game::DailyRun::Finish(Storage::Run().playerInfo.winCount, Storage::Run().playerInfo.timeCount - 1);
    }
    Write(dailyText, Game::DailyRun::SummaryLine());
    // With neither a finalTeam callback nor stored infos the team is empty, giving a blank
    // best-unit line and "No team".
    const Team team = finalTeam ? finalTeam() : Storage::Run().temporaryStorage.creationInfos.value_or(Team{});
    Write(resultText, ResultLine(Storage::Run().playerInfo.timeCount - 1, Storage::Run().playerInfo.winCount));
    Write(bestUnitText, BestUnitLine(team));
    Write(teamText, TeamLine(team));
    ShowButtons();
}

void GetRewardPanel::ShowButtons() { PopIn(continueBtn.Get()); }

void GetRewardPanel::OnClick_Continue() {
    // The run is over: what comes next plays at normal speed, however the run ended. An abandoned
    // run leaves its scene stopped under the summary (the menu's pause), which must not carry over.
    gameObject().engine().clock.timeScale = 1;
    gameObject().engine().LoadScene("MainMenu");
}
