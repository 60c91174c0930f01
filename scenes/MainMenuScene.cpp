// The main menu scene "MainMenu" (build index 0): the services that live for the whole app, the run
// reset, the play button, the collection screen, the settings panel and the rating prompt, on the
// planks of a lamp-lit tavern wall.
#include <functional>
#include <memory>
#include <string>

#include "game/AdvertisementManager.h"
#include "game/AnalyticsBackendManager.h"
#include "game/AnalyticsManager.h"
#include "game/AudioManager.h"
#include "frontend/Collection.h"
#include "game/InterstitialsManager.h"
#include "frontend/Main.h"
#include "frontend/Rate.h"
#include "frontend/SocialSdkManager.h"
#include "game/ResetAll.h"
#include "platform/Audio.h"
#include "platform/Blueprint.h"
#include "platform/Camera.h"
#include "scenes/DetailCard.h"
#include "scenes/Drawn.h"
#include "scenes/GameScenes.h"
#include "shop/MenuUnit.h"
#include "scenes/ScreenBuilders.h"
#include "scenes/SettingsPanel.h"

using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using namespace screen;
using namespace palette;

namespace {

// [SECTION] Authored numbers.
constexpr const char* PunchClip = "punch";
// Measured between centres: with both buttons 300 wide, Play ends 150 right of the middle and the
// daily button starts at 190, a gap of 40.
constexpr float DailyOffset = 340;  // the daily run's button right of Play
const platform::Color DailyColor = platform::Color::FromRgba(0x2f6a8cff);
constexpr const char* MusicClip = "tavern";  // the quiet loop the backends make in code
constexpr int CollectionRows = 4;  // the grid grows sideways and scrolls
constexpr float CardWidth = 124;
constexpr float CardHeight = 128;
constexpr float CardScale = 1;
constexpr float GridPadding = 40;
constexpr float ViewportInset = 12;  // between the panel's edge and where the cards are cut off
constexpr float GridSpacing = 10;

const platform::Color WallColor = platform::Color::FromRgba(0x23150dff);
const platform::Color PlankLine = platform::Color::FromRgba(0x140b06ff);
const platform::Color PlankLight = platform::Color::FromRgba(0xffffff08);
const platform::Color LampGlow = platform::Color::FromRgba(0xffb04a40);
const platform::Color CardColor = platform::Color::FromRgba(0x3d2818ff);
const platform::Color CardPlate = platform::Color::FromRgba(0x00000055);

// Services are roots so they can survive scene loads; later copies remove themselves.
void BuildServices(Engine& engine) {
    engine.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    engine.CreateObject("AnalyticsBackendManager")->AddComponent<AnalyticsBackendManager>();
    engine.CreateObject("SocialSdkManager")->AddComponent<SocialSdkManager>();
    engine.CreateObject("AdvertisementManager")->AddComponent<AdvertisementManager>();
    engine.CreateObject("InterstitialsManager")->AddComponent<InterstitialsManager>();
    GameObject* audio = engine.CreateObject("AudioManager");
    audio->AddComponent<platform::AudioSource>();
    auto* audioManager = audio->AddComponent<AudioManager>();
    audioManager->punchSfx = PunchClip;
    audioManager->music = MusicClip;
}

// Returns a recipe for one collection card under a given parent. The lambda holds `detail` by
// value as a Ref, so all cards made from it open the same detail card. Picture and name are left
// empty here, to be filled once the card has a unit.
platform::Blueprint<Main_menu::CollectionUnit> CardBlueprint(Ref<Game::UnitDetail> detail) {
    return platform::Blueprint<Main_menu::CollectionUnit>([detail](GameObject* parent) {
        GameObject* object = Make("CollectionUnit", parent);
        object->localScale = {CardScale, CardScale, 1};
        MakeShape("Card", object, "roundrect", {}, {CardWidth, CardHeight}, CardColor);
        MakeFrame(object, {CardWidth, CardHeight}, RimColor, 2);
        MakeShape("Plate", object, "circle", {0, 18}, {88, 88}, CardPlate);
        auto* card = object->AddComponent<Main_menu::CollectionUnit>();
        card->width = CardWidth;
        card->image = MakeImage("Picture", object, "", {0, 18}, {76, 76});
        card->name = MakeLabel("Name", object, "", {0, -44}, 22, {CardWidth - 10, 34});
        card->name->oneLine = true;
        // A tap opens the card's details.
        auto* tap = object->AddComponent<Main_menu::CollectionCardTap>();
        tap->size = {CardWidth, CardHeight};
        const Ref<Main_menu::CollectionUnit> cardRef = card;
        tap->onTap = [cardRef, detail] {
            // The template is read at the moment of the tap, because a card has none yet when its
            // parts are built. A card without a template, or a missing detail card, makes the tap
            // do nothing.
            if (cardRef && cardRef->unitTemplate && detail) detail->Show(*cardRef->unitTemplate, MenuUnit::UnitPrice / 2);
        };
        return card;
    });
}

// Dark planks of the tavern wall with a lamp's glow, shared by the menu and its panels.
void BuildWall(GameObject* canvas, Vec2 size) {
    MakeShape("Background", canvas, "rect", {size.x / 2, size.y / 2}, size, WallColor);
    // One plank every 90 units: a screen 720 high gets eight seams, at 45, 135 and so on up to
    // 675. The light strip covers 18 to 42 above its seam, so it stays clear of the next one.
    for (float y = 45; y < size.y; y += 90) {
        MakeShape("Plank", canvas, "rect", {size.x / 2, y + 30}, {size.x, 24}, PlankLight);
        MakeShape("Seam", canvas, "rect", {size.x / 2, y}, {size.x, 3}, PlankLine);
    }
    MakeShape("LampGlow", canvas, "glow", {size.x / 2, size.y - 170}, {900, 420}, LampGlow);
    MakeShape("Counter", canvas, "rect", {size.x / 2, 40}, {size.x, 80}, platform::Color::FromRgba(0x4a2e1bff));
    MakeShape("CounterEdge", canvas, "rect", {size.x / 2, 80}, {size.x, 6}, platform::Color::FromRgba(0x6e4628ff));
    // What stands on the counter.
    struct Thing {
        const char* picture;
        float x, size;
    };
    // The things stand at fixed x positions, while the wall itself follows the screen size. Their
    // y sinks each one 4 units below the counter's top at 80: the mug, 56 high, is centred on 104
    // and its foot is at 76, so it overlaps the edge strip and doesn't seem to float.
    for (const Thing& t : {Thing{"🍺", 120, 56}, Thing{"🧀", 230, 44}, Thing{"🍖", 1040, 48}, Thing{"🍷", 1160, 52},
                           Thing{"🎲", 330, 34}, Thing{"🪙", 960, 30}})
        MakeShape("OnCounter", canvas, t.picture, {t.x, 80 + t.size / 2 - 4}, {t.size, t.size});
}

// Builds the full-screen collection panel and returns it hidden. `detail` must exist already,
// since the card blueprint captures it, and `menu` is what the Back button brings back. The
// component on the panel gets its counter, grid and blueprint here, before the panel can be
// opened.
GameObject* BuildCollection(GameObject* canvas, Vec2 size, GameObject* menu, Game::UnitDetail* detail) {
    GameObject* panel = MakePanel("CollectionPanel", canvas, {size.x / 2, size.y / 2}, size);
    panel->GetComponent<platform::Image>()->color = WallColor;
    auto* collection = panel->AddComponent<Main_menu::Collection>();
    const float top = size.y / 2 - 48;
    MakeShape("TitleBar", panel, "rect", {0, top}, {size.x, 96}, platform::Color::FromRgba(0x00000050));
    MakeLabel("Title", panel, "📖 Collection", {0, top}, 40, {460, 56})->color = TitleColor;
    MakeShape("CounterPill", panel, "roundrect", {330, top}, {200, 48}, ShadowColor);
    collection->counter = MakeLabel("Counter", panel, "0", {290, top}, 28, {70, 44});
    MakeLabel("CounterCaption", panel, "units", {364, top}, 22, {90, 44})->color = MutedTextColor;
    MakeLabel("Hint", panel, "Every unit that may walk into the tavern, of every tier", {0, -size.y / 2 + 22}, 22,
              {900, 32})->color = MutedTextColor;
    // The cards scroll sideways in the band between the title bar and the hint, by drag or wheel,
    // and are cut off a little inside the panel's frame.
    auto* viewport = Make("Viewport", panel, {0, -28})->AddComponent<platform::ScrollRect>();
    // Each row counts its card and one spacing: 4 * (128 * 1 + 10) = 552. The rows with the three
    // gaps between them need 542, so 10 units are left over. A change to the row count or card
    // size carries through to the viewport.
    viewport->size = {size.x - 2 * ViewportInset, CollectionRows * (CardHeight * CardScale + GridSpacing)};
    auto* grid = Make("ContentGrid", &viewport->gameObject())->AddComponent<Main_menu::CollectionGrid>();
    // Viewport and grid refer to each other: the viewport scrolls the grid as its content, and the
    // grid knows the viewport it sits in. Both links have to be set.
    viewport->content = &grid->gameObject();
    grid->scrollRect = viewport;
    grid->rows = CollectionRows;
    grid->paddingLeft = GridPadding;
    grid->paddingRight = GridPadding;
    grid->spacing = {GridSpacing, GridSpacing};
    // The cards set CardScale as their local scale, so the cell is multiplied by it too. Without
    // the factor here, cards would overlap or drift apart as soon as the scale is not 1.
    grid->cellSize = {CardWidth * CardScale, CardHeight * CardScale};
    collection->contentGrid = grid;
    collection->collectionUnitBlueprint = CardBlueprint(detail);

    // The listener keeps Refs and tests each one when pressed. It undoes what the collection
    // button does: that one hides the menu and shows the panel.
    const Ref<GameObject> panelRef = panel, menuRef = menu;
    MakeButton("BackButton", panel, "⬅️ Back", {-size.x / 2 + 110, top}, {180, 84})->AddListener([panelRef, menuRef] {
        if (panelRef) panelRef->SetActive(false);
        if (menuRef) menuRef->SetActive(true);
    });
    panel->SetActive(false);  // the collection fills its grid when first opened
    return panel;
}

// A panel made the first time it opens, its parts awoken together as a scene's are: most visits to
// the menu only press Play.
class Deferred {
public:
    explicit Deferred(std::function<GameObject*()> build) : build_(std::move(build)) {}
    // Builds the panel on the first call and returns that same panel afterwards. The builder runs
    // at most once: if it returned null, later calls return null too and don't try again, so
    // callers must test the result.
    GameObject* Get() {
        if (build_) {
            // The builder is moved to a local and the member cleared before it runs. The explicit
            // null matters, because a moved-from std::function is not guaranteed to be empty, and
            // a call to Get from inside the build then can't start a second one. The local also
            // frees the captures once the panel is made.
            const auto build = std::move(build_);
            build_ = nullptr;
            // Has to be a named local: it lasts to the end of this block and so spans the whole
            // build. An unnamed temporary would end on this line, before anything was made.
            const Engine::BuildScope scope(Engine::Current());
            made_ = build();
        }
        return made_.Get();
    }

private:
    std::function<GameObject*()> build_;
    Ref<GameObject> made_;
};

// The Rate component sits on `holder`, which stays active, while the panel it controls starts
// hidden. Putting the component on the panel would make it inactive along with the panel. The
// panel holds two parts in the same place, the first question and the request for a rating, and
// Rate gets references to both.
void BuildRatePrompt(GameObject* canvas, Vec2 screenSize) {
    GameObject* holder = Make("Rate", canvas);
    auto* rate = holder->AddComponent<Main_menu::Rate>();
    GameObject* panel = MakePanel("RatePanel", holder, {screenSize.x / 2, screenSize.y / 2}, {600, 330});
    MakePressBlocker(panel, Veil);  // the room behind goes dark and takes no presses
    MakeShape("Mug", panel, "🍻", {0, 118}, {72, 72}, {}, 1);
    GameObject* love = Make("LovePart", panel);
    MakeLabel("Question", love, "Enjoying your nights at the tavern?", {0, 45}, 28, {540, 50});
    MakeLabel("Subtitle", love, "Tell us how Tavrinel treats you.", {0, 5}, 22, {540, 34})->color = MutedTextColor;
    GameObject* ratePart = Make("RatePart", panel);
    MakeLabel("Question", ratePart, "Would you rate us?", {0, 45}, 30, {540, 50});
    MakeLabel("Stars", ratePart, "⭐⭐⭐⭐⭐", {0, 0}, 30, {300, 44});
    rate->Panel = panel;
    rate->lovePartPanel = love;
    rate->ratePartPanel = ratePart;

    const Ref<Main_menu::Rate> rateRef = rate;
    // Ties a button to a member function of Rate. The inner lambda copies the Ref and the member
    // pointer, which it needs because `bind` and its captures are gone when this function returns,
    // long before a press.
    auto bind = [rateRef](platform::Button* button, void (Main_menu::Rate::*handler)()) {
        button->AddListener([rateRef, handler] {
            if (rateRef) (rateRef.Get()->*handler)();
        });
    };
    bind(MakeColoredButton("YesButton", love, "😍 Yes!", {-130, -95}, {220, 84}, GoodColor), &Main_menu::Rate::OnClick_ShowRatePanel);
    bind(MakeButton("NoButton", love, "🙁 Not really", {130, -95}, {220, 84}), &Main_menu::Rate::OnClick_HideLovePanel);
    // Three buttons of 170 at -185, 0 and 185 leave gaps of 15 and span -270 to 270, inside the
    // panel's 600.
    bind(MakeColoredButton("RateButton", ratePart, "⭐ Rate", {-185, -95}, {170, 84}, GoodColor), &Main_menu::Rate::OnClick_Rate);
    bind(MakeButton("LaterButton", ratePart, "⏰ Later", {0, -95}, {170, 84}), &Main_menu::Rate::OnClick_Later);
    bind(MakeButton("NeverButton", ratePart, "🚫 Never", {185, -95}, {170, 84}), &Main_menu::Rate::OnClick_Never);
    // Only the second part is switched off, so the panel opens on the first question.
    ratePart->SetActive(false);
    panel->SetActive(false);
}

// Asked when Play would replace a saved run.
void BuildReplaceQuestion(GameObject* canvas, Vec2 screenSize, Main_menu::Main& main) {
    // Neither button hides the panel itself. Both hand the answer to Main, which can reach the
    // panel through replaceQuestion, set below.
    GameObject* panel = MakePanel("ReplaceRunPanel", canvas, {screenSize.x / 2, screenSize.y / 2}, {600, 300});
    MakePressBlocker(panel, Veil);
    MakeLabel("Question", panel, "Start a new run?", {0, 70}, 30, {540, 50});
    MakeLabel("Subtitle", panel, "The saved run will be lost.", {0, 25}, 22, {540, 34})->color = MutedTextColor;
    const Ref<Main_menu::Main> mainRef = &main;
    MakeColoredButton("NewRunButton", panel, "▶️ New run", {-130, -80}, {220, 84}, WarnColor)->AddListener([mainRef] {
        if (mainRef) mainRef->StartNewRun();
    });
    MakeButton("KeepRunButton", panel, "↩️ Keep it", {130, -80}, {220, 84})->AddListener([mainRef] {
        if (mainRef) mainRef->KeepSavedRun();
    });
    main.replaceQuestion = panel;
    panel->SetActive(false);
}

}  // namespace

// Builds the scene from the bottom up: services, run reset and camera, then the canvas with the
// wall and the menu, then the canvases laid over it. Main is created before the buttons because
// their listeners hold a Ref to it, and its fields are filled as the parts come into being. The
// rating prompt and the replace question are built at once but hidden, while the collection and
// settings panels are only built on their first press.
void BuildMainMenuScene(Engine& engine) {
    BuildServices(engine);
    engine.CreateObject("ResetAll")->AddComponent<Storage::ResetAll>();
    engine.CreateObject("Main Camera")->AddComponent<platform::Camera>();

    const Vec2 size = engine.screenSize;
    GameObject* canvas = MakeCanvas("Canvas", 0);
    const bool drawn = Drawn();
    if (drawn) BuildWall(canvas, size);

    GameObject* menu = Make("Menu", canvas);
    // Stays empty when nothing is drawn, and Main is then handed the empty Ref.
    Ref<GameObject> subtitleRef;
    if (drawn) {
        MakeShape("LeftCandle", menu, "🕯️", {size.x / 2 - 430, size.y - 150}, {64, 64});
        MakeShape("RightCandle", menu, "🕯️", {size.x / 2 + 430, size.y - 150}, {64, 64});
        MakeShape("Mug", menu, "🍺", {size.x / 2, size.y - 90}, {76, 76});
        MakeLabel("TitleShadow", menu, "Tavrinel", {size.x / 2 + 3, size.y - 177}, 88, {800, 110})->color = ShadowColor;
        MakeLabel("Title", menu, "Tavrinel", {size.x / 2, size.y - 173}, 88, {800, 110})->color = TitleColor;
        platform::TextLabel* subtitle = MakeLabel("Subtitle", menu, "Hire a band of heroes, merge them, and let them brawl.",
                                                  {size.x / 2, size.y - 245}, 22, {800, 34});
        subtitle->color = MutedTextColor;
        subtitleRef = &subtitle->gameObject();
    }
    // Main lives on the menu object itself, so it goes inactive with the menu while the collection
    // is open.
    auto* main = menu->AddComponent<Main_menu::Main>();
    main->subtitle = subtitleRef;
    const Ref<Main_menu::Main> mainRef = main;
    MakeColoredButton("PlayButton", menu, "▶️ Play", {size.x / 2, size.y / 2}, {300, 84}, GoodColor, 34)->AddListener([mainRef] {
        if (mainRef) mainRef->StartGame();
    });
    // The run of the day beside it, with the day and how its run went under it.
    MakeColoredButton("DailyRunButton", menu, "📅 Daily run", {size.x / 2 + DailyOffset, size.y / 2}, {300, 84}, DailyColor, 30)
        ->AddListener([mainRef] {
            if (mainRef) mainRef->StartDailyRun();
        });
    // In the subtitle's place, which a player who has a run to go on to has read already.
    platform::Button* resume = MakeColoredButton("ContinueButton", menu, "", {size.x / 2, size.y - 255}, {460, 84}, CoolColor, 28);
    resume->AddListener([mainRef] {
        if (mainRef) mainRef->ContinueRun();
    });
    main->continueButton = &resume->gameObject();
    main->continueLabel = resume->gameObject().GetComponentInChildren<platform::TextLabel>();
    // The label is looked up among the button's children and may be absent, hence the test. Its
    // text is a pattern with three numbered slots, not a finished caption.
    if (main->continueLabel) main->continueLabel->text = "⏩ Continue: turn {0}  ❤️ {1}  🏆 {2}";
    // Built even without a screen, unlike the daily line below. It starts empty and hidden.
    platform::TextLabel* problem = MakeLabel("SaveProblem", menu, "", {size.x / 2, 60}, 22, {1200, 60});
    problem->color = WarnColor;
    main->saveProblem = problem;
    problem->gameObject().SetActive(false);
    if (drawn) {
        // The button reaches 42 below its centre and this label, 60 high, starts 46 below it,
        // which leaves 4 between them.
        main->dailyLine = MakeLabel("DailyLine", menu, "", {size.x / 2 + DailyOffset, size.y / 2 - 76}, 22, {420, 60});
        main->dailyLine->color = MutedTextColor;
        // Shield and swords fill only the left of Play, since the daily button takes the right.
        MakeShape("LeftShield", menu, "🛡️", {size.x / 2 - 250, size.y / 2}, {70, 70});
        MakeShape("LeftSwords", menu, "⚔️", {size.x / 2 - 360, size.y / 2}, {70, 70});
    }

    // Panels sit on canvases of their own so they draw, and take presses, over the menu; the rating
    // prompt over everything.
    GameObject* panels = MakeCanvas("PanelCanvas", 1);
    BuildRatePrompt(MakeCanvas("RateCanvas", 2), size);
    BuildReplaceQuestion(panels, size, *main);

    const Ref<GameObject> panelsRef = panels, menuRef = menu;
    // The collection's detail card opens over everything, the rating prompt too.
    const auto collection = std::make_shared<Deferred>([panelsRef, menuRef, size]() -> GameObject* {
        // Without the panel canvas there is nothing to build on. The null travels through Get to
        // the button's listener, which tests it.
        if (!panelsRef) return nullptr;
        // The detail card comes first because the collection's cards capture it. Its canvas is
        // made here as well, so it doesn't exist until the collection is first opened.
        Game::UnitDetail* detail = cards::BuildModalDetailCard(MakeCanvas("DetailCanvas", 3), size);
        return BuildCollection(panelsRef.Get(), size, menuRef.Get(), detail);
    });
    // Shared ownership keeps one Deferred for all copies of the listener. Captured by value, each
    // copy could build a panel of its own, and the const capture couldn't call Get.
    const auto settings = std::make_shared<Deferred>([panelsRef, size]() -> GameObject* {
        return panelsRef ? BuildSettingsPanel(panelsRef.Get(), size, true) : nullptr;
    });
    MakeButton("CollectionButton", menu, "📖 Collection", {size.x / 2, size.y / 2 - 100}, {300, 84})->AddListener([collection, menuRef] {
        if (menuRef) menuRef->SetActive(false);
        if (GameObject* panel = collection->Get()) panel->SetActive(true);
    });
    // Unlike the collection, the settings open over the menu, which stays active beneath them.
    MakeButton("SettingsButton", menu, "⚙️ Settings", {size.x / 2, size.y / 2 - 196}, {300, 84})->AddListener([settings] {
        if (GameObject* panel = settings->Get()) panel->SetActive(true);
    });
}
