#include "scenes/RunPanels.h"

#include "platform/Ref.h"
#include "scenes/PanelBuilders.h"

using namespace panels;

GetRewardPanel* BuildRunSummary(GameObject* parent, Vec2 size) {
    GameObject* panel = screen::MakePanel("GetRewardPanel", parent, {size.x / 2, size.y / 2}, size);
    panel->GetComponent<platform::Image>()->color = Dim;
    auto* summary = panel->AddComponent<GetRewardPanel>();
    GameObject* card = MakeFramed("Card", panel, {0, -10}, {780, 470}, Card, 5);
    MakeFramed("Ribbon", panel, {0, 232}, {460, 80}, CoinColor, 4);
    MakeText("Title", panel, "Run over!", {0, 232}, 44, {440, 64});
    summary->resultText = MakeText("Result", card, "", {0, 130}, 40, {720, 56}, Gold);
    summary->bestUnitText = MakeText("BestUnit", card, "", {0, 55}, 28, {720, 44});
    MakeText("TeamCaption", card, "Final team", {0, -10}, 22, {400, 30}, Muted);
    summary->teamText = MakeText("Team", card, "", {0, -55}, 24, {740, 44});
    const platform::Ref<GetRewardPanel> summaryRef = summary;
    platform::Button* next = MakeFramedButton("ContinueButton", card, "🏠 Continue", {0, -165}, {290, 84}, ContinueColor);
    next->AddListener([summaryRef] {
        if (summaryRef) summaryRef->OnClick_Continue();
    });
    next->gameObject().SetActive(false);
    summary->continueBtn = &next->gameObject();
    panel->SetActive(false);
    return summary;
}
