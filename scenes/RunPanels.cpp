/*
 * Builds the run summary and the in-run menu as trees of game objects and wires their buttons to
 * the GetRewardPanel and RunMenu components placed on them. BuildRunSummary makes its whole panel
 * at once, while BuildRunMenu makes just the open button and stores a callback in buildPanels that
 * makes the menu, the confirmation and the settings panel later. Listeners reach their component
 * through a Ref tested at each press, so a press does nothing once the component is gone. Panels
 * are handed over inactive, and nothing here shows them.
 */
#include "scenes/RunPanels.h"

#include "game/RunMenu.h"
#include "platform/Ref.h"
#include "scenes/SettingsPanel.h"
#include "scenes/PanelBuilders.h"
#include "scenes/Drawn.h"

using namespace panels;
using namespace palette;

GetRewardPanel* BuildRunSummary(GameObject* parent, Vec2 size) {
    GameObject* panel = screen::MakePanel("GetRewardPanel", parent, {size.x / 2, size.y / 2}, size);
    panel->GetComponent<platform::Image>()->color = Dim;
    auto* summary = panel->AddComponent<GetRewardPanel>();
    GameObject* card = MakeFramed("Card", panel, {0, -10}, {780, 470}, Card, 5);
    // The summary only tells what the run was; its way on is the continue button.
    if (Drawn()) {
        // The card is 470 high at y -10, so its top edge lies at 225; the 80 high ribbon centred
        // on 232 spans 192 to 272 and straddles that edge.
        MakeFramed("Ribbon", panel, {0, 232}, {460, 80}, CoinColor, 4);
        MakeText("Title", panel, "Run over!", {0, 232}, 44, {440, 64});
        // Without a screen this block is skipped and the four text fields are not set here, so
        // code that fills them must allow for that.
        summary->dailyText = MakeText("Daily", card, "", {0, 178}, 22, {720, 30}, Muted);
        summary->resultText = MakeText("Result", card, "", {0, 130}, 40, {720, 56}, Gold);
        summary->bestUnitText = MakeText("BestUnit", card, "", {0, 55}, 28, {720, 44});
        MakeText("TeamCaption", card, "Final team", {0, -10}, 22, {400, 30}, Muted);
        summary->teamText = MakeText("Team", card, "", {0, -55}, 24, {740, 44});
    }
    const platform::Ref<GetRewardPanel> summaryRef = summary;
    platform::Button* next = MakeFramedButton("ContinueButton", card, "🏠 Continue", {0, -165}, {290, 84}, ContinueColor);
    next->AddListener([summaryRef] {
        if (summaryRef) summaryRef->OnClick_Continue();
    });
    // Hidden apart from the panel: showing the summary does not yet offer the way on, which has to
    // be switched on through continueBtn.
    next->gameObject().SetActive(false);
    summary->continueBtn = &next->gameObject();
    panel->SetActive(false);
    return summary;
}

RunMenu* BuildRunMenu(Vec2 size, Vec3 buttonAt, int sortingOrder, GetRewardPanel* summary) {
    GameObject* canvas = screen::MakeCanvas("RunMenuCanvas", sortingOrder);
    auto* menu = canvas->AddComponent<RunMenu>();
    platform::Button* open = MakeFramedButton("MenuButton", canvas, "☰", buttonAt, {84, 84}, Card);
    const platform::Ref<RunMenu> menuRef = menu;
    open->AddListener([menuRef] {
        if (menuRef) menuRef->Open();
    });
    menu->button = &open->gameObject();
    menu->runSummary = summary;
    // The size is captured by value because the callback runs after this function has returned.
    // Everything else comes from the RunMenu passed in, whose name hides the outer one.
    menu->buildPanels = [size](RunMenu& menu) {
        GameObject* canvas = &menu.gameObject();
        const platform::Ref<RunMenu> menuRef = &menu;
        // Each listener copies the Ref and the handler, as bind itself is gone by the time a
        // button is pressed.
        const auto bind = [menuRef](platform::Button* button, void (RunMenu::*handler)()) {
            button->AddListener([menuRef, handler] {
                if (menuRef) (menuRef.Get()->*handler)();
            });
        };

        GameObject* panel = screen::MakePanel("MenuPanel", canvas, {size.x / 2, size.y / 2}, size);
        panel->GetComponent<platform::Image>()->color = Dim;
        GameObject* card = MakeFramed("Card", panel, {0, -10}, {460, 420}, Card, 5);
        MakeFramed("Ribbon", panel, {0, 200}, {360, 76}, CoinColor, 4);
        MakeText("Title", panel, "Menu", {0, 200}, 40, {320, 60});
        bind(MakeFramedButton("ResumeButton", card, "▶️ Resume", {0, 80}, {320, 84}, ContinueColor), &RunMenu::Resume);
        bind(MakeFramedButton("SettingsButton", card, "⚙️ Settings", {0, -20}, {320, 84}, ToggleColor), &RunMenu::OpenSettings);
        bind(MakeFramedButton("AbandonButton", card, "🏳️ Abandon run", {0, -120}, {320, 84}, LifeColor), &RunMenu::AskToAbandon);
        panel->SetActive(false);
        menu.panel = panel;

        GameObject* confirmation = screen::MakePanel("AbandonConfirmation", canvas, {size.x / 2, size.y / 2}, size);
        confirmation->GetComponent<platform::Image>()->color = Dim;
        GameObject* ask = MakeFramed("Card", confirmation, {0, 0}, {640, 330}, Card, 5);
        MakeText("Question", ask, "Abandon this run?", {0, 100}, 36, {580, 50}, Gold);
        MakeText("Explain", ask, "It ends here as if the last heart were lost.\nThe run summary comes next.", {0, 28}, 24,
                 {600, 70});
        bind(MakeFramedButton("KeepPlayingButton", ask, "Keep playing", {-150, -90}, {260, 84}, ContinueColor),
             &RunMenu::KeepPlaying);
        bind(MakeFramedButton("AbandonYesButton", ask, "Abandon", {150, -90}, {260, 84}, LifeColor), &RunMenu::Abandon);
        confirmation->SetActive(false);
        menu.confirmation = confirmation;

        // False leaves out BackToMenuButton and puts the contact button in the middle.
        menu.settings = BuildSettingsPanel(canvas, size, false);
    };
    return menu;
}
