// The main menu scene "MainMenu" (build index 0): the services that live for the whole app, the run
// reset, the play button, the collection screen, the settings panel and the rating prompt.
// Structure and numbers only; the look comes later.
#include <string>

#include "frontend/AdvertisementManager.h"
#include "frontend/AnalyticsBackendManager.h"
#include "frontend/AnalyticsManager.h"
#include "frontend/AudioManager.h"
#include "frontend/Collection.h"
#include "frontend/InterstitialsManager.h"
#include "frontend/Main.h"
#include "frontend/Rate.h"
#include "frontend/Settings.h"
#include "frontend/SocialSdkManager.h"
#include "model/ResetAll.h"
#include "platform/Audio.h"
#include "platform/Blueprint.h"
#include "platform/Camera.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreenBuilders.h"

using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using namespace screen;

namespace {

// [SECTION] Authored numbers.
constexpr const char* PunchClip = "punch";
constexpr const char* MailUrl = "mailto:support@tavrinel.example";
constexpr int CollectionRows = 2;
constexpr float CardWidth = 150;
constexpr float CardScale = 1;
constexpr float GridPadding = 40;
constexpr float GridSpacing = 12;

// Services are roots so they can survive scene loads; later copies remove themselves.
void BuildServices(Engine& engine) {
    engine.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    engine.CreateObject("AnalyticsBackendManager")->AddComponent<AnalyticsBackendManager>();
    engine.CreateObject("SocialSdkManager")->AddComponent<SocialSdkManager>();
    engine.CreateObject("AdvertisementManager")->AddComponent<AdvertisementManager>();
    engine.CreateObject("InterstitialsManager")->AddComponent<InterstitialsManager>();
    GameObject* audio = engine.CreateObject("AudioManager");
    audio->AddComponent<platform::AudioSource>();
    audio->AddComponent<AudioManager>()->punchSfx = PunchClip;
}

platform::Blueprint<Main_menu::CollectionUnit> CardBlueprint() {
    return platform::Blueprint<Main_menu::CollectionUnit>([](GameObject* parent) {
        GameObject* object = Make("CollectionUnit", parent);
        object->localScale = {CardScale, CardScale, 1};
        MakeImage("Card", object, "rect", {}, {CardWidth, 190})->color = PanelColor;
        auto* card = object->AddComponent<Main_menu::CollectionUnit>();
        card->width = CardWidth;
        card->image = MakeImage("Picture", object, "", {0, 20}, {110, 110});
        card->name = MakeLabel("Name", object, "", {0, -70}, 20, {CardWidth, 32});
        return card;
    });
}

void BuildCollection(GameObject* canvas, Vec2 size, GameObject* menu) {
    GameObject* panel = MakePanel("CollectionPanel", canvas, {size.x / 2, size.y / 2}, size);
    auto* collection = panel->AddComponent<Main_menu::Collection>();
    MakeLabel("Title", panel, "Collection", {0, size.y / 2 - 50}, 36, {400, 50});
    collection->counter = MakeLabel("Counter", panel, "0", {0, size.y / 2 - 95}, 26, {200, 36});
    auto* grid = Make("ContentGrid", panel, {0, -20})->AddComponent<Main_menu::CollectionGrid>();
    grid->rows = CollectionRows;
    grid->paddingLeft = GridPadding;
    grid->paddingRight = GridPadding;
    grid->spacing = {GridSpacing, GridSpacing};
    grid->cellSize = {CardWidth * CardScale, 190};
    collection->contentGrid = grid;
    collection->collectionUnitBlueprint = CardBlueprint();

    const Ref<GameObject> panelRef = panel, menuRef = menu;
    MakeButton("BackButton", panel, "⬅️ Back", {-size.x / 2 + 120, size.y / 2 - 50}, {180, 56})->AddListener([panelRef, menuRef] {
        if (panelRef) panelRef->SetActive(false);
        if (menuRef) menuRef->SetActive(true);
    });
    panel->SetActive(false);  // the collection fills its grid when first opened
}

GameObject* BuildSettings(GameObject* canvas, Vec2 screenSize) {
    GameObject* panel = MakePanel("SettingsPanel", canvas, {screenSize.x / 2, screenSize.y / 2}, {520, 480});
    auto* settings = panel->AddComponent<Main_menu::Settings>();
    settings->mailUrl = MailUrl;
    MakeLabel("Title", panel, "Settings", {0, 190}, 34, {300, 50});
    const Ref<Main_menu::Settings> settingsRef = settings;

    struct Switch {
        const char* name;
        const char* caption;
        const char* label;
        void (Main_menu::Settings::*set)(bool);
        float y;
    };
    for (const Switch& s : {Switch{"MusicToggle", "🎵", "Music", &Main_menu::Settings::SetMusic, 110},
                            Switch{"SoundToggle", "🔊", "Sound", &Main_menu::Settings::SetSound, 30},
                            Switch{"VibrationToggle", "📳", "Vibration", &Main_menu::Settings::SetVibration, -50}}) {
        platform::Toggle* toggle = MakeToggle(s.name, panel, s.caption, {60, s.y}, {64, 64});
        MakeLabel("Label", panel, s.label, {-90, s.y}, 24);
        const auto set = s.set;
        toggle->AddListener([settingsRef, set](bool value) {
            if (settingsRef) (settingsRef.Get()->*set)(value);
        });
    }
    MakeButton("ContactButton", panel, "✉️ Contact us", {0, -130}, {260, 56})->AddListener([settingsRef] {
        if (settingsRef) settingsRef->ContactUs();
    });
    MakeButton("BackToMenuButton", panel, "🏠 Menu", {0, -200}, {260, 56})->AddListener([settingsRef] {
        if (settingsRef) settingsRef->BackToMenu();
    });
    panel->SetActive(false);
    return panel;
}

void BuildRatePrompt(GameObject* canvas, Vec2 screenSize) {
    GameObject* holder = Make("Rate", canvas);
    auto* rate = holder->AddComponent<Main_menu::Rate>();
    GameObject* panel = MakePanel("RatePanel", holder, {screenSize.x / 2, screenSize.y / 2}, {560, 320});
    GameObject* love = Make("LovePart", panel);
    MakeLabel("Question", love, "Do you like Tavrinel?", {0, 80}, 30, {500, 50});
    GameObject* ratePart = Make("RatePart", panel);
    MakeLabel("Question", ratePart, "Would you rate us? ⭐⭐⭐⭐⭐", {0, 80}, 30, {500, 50});
    rate->Panel = panel;
    rate->lovePartPanel = love;
    rate->ratePartPanel = ratePart;

    const Ref<Main_menu::Rate> rateRef = rate;
    auto bind = [rateRef](platform::Button* button, void (Main_menu::Rate::*handler)()) {
        button->AddListener([rateRef, handler] {
            if (rateRef) (rateRef.Get()->*handler)();
        });
    };
    bind(MakeButton("YesButton", love, "😍 Yes", {-120, -60}), &Main_menu::Rate::OnClick_ShowRatePanel);
    bind(MakeButton("NoButton", love, "🙁 No", {120, -60}), &Main_menu::Rate::OnClick_HideLovePanel);
    bind(MakeButton("RateButton", ratePart, "⭐ Rate", {-180, -60}, {160, 56}), &Main_menu::Rate::OnClick_Rate);
    bind(MakeButton("LaterButton", ratePart, "⏰ Later", {0, -60}, {160, 56}), &Main_menu::Rate::OnClick_Later);
    bind(MakeButton("NeverButton", ratePart, "🚫 Never", {180, -60}, {160, 56}), &Main_menu::Rate::OnClick_Never);
    ratePart->SetActive(false);
    panel->SetActive(false);
}

}  // namespace

void BuildMainMenuScene(Engine& engine) {
    BuildServices(engine);
    engine.CreateObject("ResetAll")->AddComponent<Storage::ResetAll>();
    engine.CreateObject("Main Camera")->AddComponent<platform::Camera>();

    const Vec2 size = engine.screenSize;
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeImage("Background", canvas, "rect", {size.x / 2, size.y / 2}, size)->color =
        platform::Color::FromRgba(0x1b1626ff);

    GameObject* menu = Make("Menu", canvas);
    MakeLabel("Title", menu, "🍺 Tavrinel", {size.x / 2, size.y - 140}, 64, {700, 90});
    auto* main = menu->AddComponent<Main_menu::Main>();
    const Ref<Main_menu::Main> mainRef = main;
    MakeButton("PlayButton", menu, "▶️ Play", {size.x / 2, size.y / 2}, {280, 80})->AddListener([mainRef] {
        if (mainRef) mainRef->StartGame();
    });

    // Panels sit on canvases of their own so they draw, and take presses, over the menu; the rating
    // prompt over everything.
    GameObject* panels = MakeCanvas("PanelCanvas", 1);
    BuildCollection(panels, size, menu);
    GameObject* collectionPanel = panels->Find("CollectionPanel");
    GameObject* settingsPanel = BuildSettings(panels, size);
    BuildRatePrompt(MakeCanvas("RateCanvas", 2), size);

    const Ref<GameObject> collectionRef = collectionPanel, settingsRef = settingsPanel, menuRef = menu;
    MakeButton("CollectionButton", menu, "📖 Collection", {size.x / 2, size.y / 2 - 110}, {280, 64})->AddListener([collectionRef, menuRef] {
        if (menuRef) menuRef->SetActive(false);
        if (collectionRef) collectionRef->SetActive(true);
    });
    MakeButton("SettingsButton", menu, "⚙️ Settings", {size.x / 2, size.y / 2 - 195}, {280, 64})->AddListener([settingsRef] {
        if (settingsRef) settingsRef->SetActive(true);
    });
}
