#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/UnitCreationInfo.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/TextLabel.h"

// The end-of-run panel: a summary of the run that just ended (battles, wins, the best unit and the
// final team) and the way back to the main menu. It opens when the last heart is lost, or when the
// player abandons the run.
class GetRewardPanel : public platform::Component {
public:
    using Team = std::vector<std::shared_ptr<UnitCreationInfo>>;

    platform::Ref<platform::TextLabel> dailyText;     // "📅 Daily run of 5 January 2027", for a daily run
    platform::Ref<platform::TextLabel> resultText;    // "5 battles · 3 wins"
    platform::Ref<platform::TextLabel> bestUnitText;
    platform::Ref<platform::TextLabel> teamText;
    platform::Ref<platform::GameObject> continueBtn;
    // The team the run ended with; by default the one that went into the last battle.
    std::function<Team()> finalTeam;

    void OnEnable() override;
    // Continue button.
    void OnClick_Continue();

    static std::string ResultLine(int battles, int wins);
    // The strongest unit by health and damage together, more experience breaking ties, the first
    // in the team after that; "" for an empty team.
    static std::string BestUnitLine(const Team& team);
    static std::string TeamLine(const Team& team);

private:
    void ShowButtons();

    bool counted = false;
};
