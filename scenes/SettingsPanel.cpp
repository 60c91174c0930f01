// The settings panel, shared by the main menu and the in-run menus of the shop and the battle.
#include "scenes/SettingsPanel.h"

#include "frontend/Settings.h"
#include "game/TextSize.h"
#include "platform/Ref.h"
#include "scenes/ScreenBuilders.h"

using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using namespace screen;
using namespace palette;

namespace {

constexpr const char* MailUrl = "mailto:support@tavrinel.example";

// Spells out whether a settings switch is on, next to it.
class SwitchState : public platform::Presentation {
public:
    Ref<platform::Toggle> toggle;
    Ref<platform::TextLabel> label;

    // Reads the switch at each update instead of listening to it, so a value set by
    // SetIsOnWithoutNotify shows up too and the "Off" the label is built with corrects itself.
    void Update() override {
        if (!toggle || !label) return;
        label->text = toggle->IsOn() ? "On" : "Off";
        label->color = toggle->IsOn() ? platform::Color::FromRgba(0x8fe08aff) : MutedTextColor;
    }
};

}  // namespace

GameObject* BuildSettingsPanel(GameObject* canvas, Vec2 screenSize, bool withMainMenu) {
    // Two columns of switches: the sound at the left, the look at the right.
    const Vec2 size{960, 560};
    // Children are placed from the panel's centre, so its edges lie at x -480 and 480 and at y
    // -280 and 280.
    GameObject* panel = MakePanel("SettingsPanel", canvas, {screenSize.x / 2, screenSize.y / 2}, size);
    // No onPress is set, so a press around the panel is swallowed and does not close it.
    MakePressBlocker(panel, Veil);
    // The getters are called further down while the panel is still being built, so they must give
    // the stored values before this component has had an update.
    auto* settings = panel->AddComponent<Main_menu::Settings>();
    settings->mailUrl = MailUrl;
    MakeLabel("Title", panel, "⚙️ Settings", {0, 222}, 34, {420, 50})->color = TitleColor;
    MakeShape("TitleRule", panel, "rect", {0, 184}, {640, 2}, RimColor);
    const Ref<Main_menu::Settings> settingsRef = settings;
    const Ref<GameObject> panelRef = panel;
    MakeColoredButton("CloseButton", panel, "✖", {size.x / 2 - 60, size.y / 2 - 60}, {MinControlSide, MinControlSide},
                      WarnColor, 30)
        ->AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });

    // One row per switch: what it is, whether it is on, and the switch itself.
    const auto makeRow = [&](const char* name, const char* caption, const char* text, Vec2 at) {
        // With centres at -232 and 232, the 440 wide rows span -452 to -12 and 12 to 452. They are
        // 96 high and 102 apart, which leaves 6 between them.
        MakeShape("Row", panel, "roundrect", {at.x, at.y}, {440, MinControlSide + 4}, platform::Color::FromRgba(0x00000040));
        // From the row's centre the text spans -204 to 32, the state 36 to 100 and the switch 103
        // to 213, inside the row's edge at 220. Widening one part means moving the others.
        platform::TextLabel* label = MakeLabel("Label", panel, text, {at.x - 86, at.y}, 26, {236, 44});
        label->align = platform::TextAlign::Left;
        label->oneLine = true;
        platform::Toggle* toggle = MakeToggle(name, panel, caption, {at.x + 158, at.y}, {110, MinControlSide});
        // Left at the panel's origin, so the StateLabel under it can use the same panel
        // coordinates as the rest of the row.
        auto* state = Make("State", panel)->AddComponent<SwitchState>();
        state->toggle = toggle;
        state->label = MakeLabel("StateLabel", &state->gameObject(), "Off", {at.x + 68, at.y}, 22, {64, 40});
        return toggle;
    };
    using Get = bool (Main_menu::Settings::*)() const;
    using Set = void (Main_menu::Settings::*)(bool);
    // All setters share one type and so do all getters, so the compiler will not notice a setter
    // paired with another setting's getter.
    struct Switch {
        const char* name;
        const char* caption;
        const char* label;
        Set set;
        Get get;
        Vec2 at;
    };
    constexpr float Left = -232, Right = 232;
    for (const Switch& s : {Switch{"MusicToggle", "🎵", "Music", &Main_menu::Settings::SetMusic, &Main_menu::Settings::Music, {Left, 104}},
                            Switch{"SoundToggle", "🔊", "Sound", &Main_menu::Settings::SetSound, &Main_menu::Settings::Sound, {Left, 2}},
                            Switch{"VibrationToggle", "📳", "Vibration", &Main_menu::Settings::SetVibration,
                                   &Main_menu::Settings::Vibration, {Left, -100}},
                            Switch{"ReduceMotionToggle", "🐢", "Reduce motion", &Main_menu::Settings::SetReduceMotion,
                                   &Main_menu::Settings::ReduceMotion, {Right, 2}}}) {
        // Copied out because the listener outlives the loop and the list that s refers to.
        const auto set = s.set;
        platform::Toggle* toggle = makeRow(s.name, s.caption, s.label, s.at);
        // Done before the listener is added and without notifying, so building the panel never
        // calls the setter.
        toggle->SetIsOnWithoutNotify((settings->*s.get)());  // the stored choice, not a default
        toggle->AddListener([settingsRef, set](bool value) {
            if (settingsRef) (settingsRef.Get()->*set)(value);
        });
    }
    // Text size is kept by Game::TextSize, not by the Settings component, so this row stands
    // outside the loop and its listener needs no Ref. It fills the top right place the list leaves
    // free.
    platform::Toggle* largeText = makeRow("TextSizeToggle", "🔠", "Large text", {Right, 104});
    largeText->SetIsOnWithoutNotify(Game::TextSize::IsLarge());
    largeText->AddListener([](bool value) { Game::TextSize::SetLarge(value); });

    // Inside a run the way out is the menu's Abandon run, which asks first.
    const Vec2 buttonSize{300, MinControlSide};
    // Two 300 wide buttons at -170 and 170 leave 40 between them; alone, this one is centred.
    MakeButton("ContactButton", panel, "✉️ Contact us", {withMainMenu ? -170.f : 0.f, -212}, buttonSize)->AddListener([settingsRef] {
        if (settingsRef) settingsRef->ContactUs();
    });
    if (withMainMenu)
        MakeButton("BackToMenuButton", panel, "🏠 Main menu", {170, -212}, buttonSize)->AddListener([settingsRef] {
            if (settingsRef) settingsRef->BackToMenu();
        });
    panel->SetActive(false);
    return panel;
}
