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

    void Update() override {
        if (!toggle || !label) return;
        label->text = toggle->IsOn() ? "On" : "Off";
        label->color = toggle->IsOn() ? platform::Color::FromRgba(0x8fe08aff) : MutedTextColor;
    }
};

}  // namespace

GameObject* BuildSettingsPanel(GameObject* canvas, Vec2 screenSize, bool withMainMenu) {
    const Vec2 size{600, 620};
    GameObject* panel = MakePanel("SettingsPanel", canvas, {screenSize.x / 2, screenSize.y / 2}, size);
    MakePressBlocker(panel, Veil);
    auto* settings = panel->AddComponent<Main_menu::Settings>();
    settings->mailUrl = MailUrl;
    MakeLabel("Title", panel, "⚙️ Settings", {0, 258}, 34, {320, 50})->color = TitleColor;
    MakeShape("TitleRule", panel, "rect", {-30, 222}, {440, 2}, RimColor);
    const Ref<Main_menu::Settings> settingsRef = settings;
    const Ref<GameObject> panelRef = panel;
    MakeColoredButton("CloseButton", panel, "✖", {size.x / 2 - 52, size.y / 2 - 52}, {84, 84}, WarnColor, 30)
        ->AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });

    // One row per switch: what it is, whether it is on, and the switch itself.
    const auto makeRow = [&](const char* name, const char* caption, const char* text, float y) {
        MakeShape("Row", panel, "roundrect", {0, y}, {520, 84}, platform::Color::FromRgba(0x00000040));
        platform::TextLabel* label = MakeLabel("Label", panel, text, {-100, y}, 26, {280, 44});
        label->align = platform::TextAlign::Left;
        platform::Toggle* toggle = MakeToggle(name, panel, caption, {196, y}, {110, 84});
        auto* state = Make("State", panel)->AddComponent<SwitchState>();
        state->toggle = toggle;
        state->label = MakeLabel("StateLabel", &state->gameObject(), "Off", {86, y}, 22, {70, 40});
        return toggle;
    };
    struct Switch {
        const char* name;
        const char* caption;
        const char* label;
        void (Main_menu::Settings::*set)(bool);
        bool (Main_menu::Settings::*get)() const;
        float y;
    };
    for (const Switch& s : {Switch{"MusicToggle", "🎵", "Music", &Main_menu::Settings::SetMusic, &Main_menu::Settings::Music, 170},
                            Switch{"SoundToggle", "🔊", "Sound", &Main_menu::Settings::SetSound, &Main_menu::Settings::Sound, 78},
                            Switch{"VibrationToggle", "📳", "Vibration", &Main_menu::Settings::SetVibration, &Main_menu::Settings::Vibration, -14}}) {
        const auto set = s.set;
        platform::Toggle* toggle = makeRow(s.name, s.caption, s.label, s.y);
        toggle->SetIsOnWithoutNotify((settings->*s.get)());  // the stored choice, not a default
        toggle->AddListener([settingsRef, set](bool value) {
            if (settingsRef) (settingsRef.Get()->*set)(value);
        });
    }
    platform::Toggle* largeText = makeRow("TextSizeToggle", "🔠", "Large text", -106);
    largeText->SetIsOnWithoutNotify(Game::TextSize::IsLarge());
    largeText->AddListener([](bool value) { Game::TextSize::SetLarge(value); });

    // Inside a run the way out is the menu's Abandon run, which asks first.
    MakeButton("ContactButton", panel, "✉️ Contact us", {withMainMenu ? -132.f : 0.f, -222}, {256, 84})->AddListener([settingsRef] {
        if (settingsRef) settingsRef->ContactUs();
    });
    if (withMainMenu)
        MakeButton("BackToMenuButton", panel, "🏠 Main menu", {132, -222}, {256, 84})->AddListener([settingsRef] {
            if (settingsRef) settingsRef->BackToMenu();
        });
    panel->SetActive(false);
    return panel;
}
