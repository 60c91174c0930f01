/*
 * Plays through whole scenes on the headless backend: objects are found by name, tapped at their
 * screen position and judged by their components, the run state, the preferences and what
 * FrontendTest captures. Named sees active objects only, so a null from it means hidden or absent,
 * and TapOn relies on it. Anything a scene reads while starting, such as the stored level count or
 * the run's units, is set before Load.
 */
#include <gtest/gtest.h>

#include "game/PlayerSettings.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "battle/BattleButtons.h"
#include "battle/Master.h"
#include "game/AdvertisementManager.h"
#include "game/AnalyticsBackendManager.h"
#include "game/AnalyticsManager.h"
#include "game/AudioManager.h"
#include "frontend/Collection.h"
#include "game/InterstitialsManager.h"
#include "frontend/Settings.h"
#include "frontend/SocialSdk.h"
#include "frontend/SocialSdkManager.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "game/TutorialFinger.h"
#include "tests/common/FrontendTest.h"
#include "tests/platform/TempDirectory.h"

namespace {

using platform::GameObject;

// The game's own main menu and battle screen, pressed with the pointer.
class FrontendScenesTest : public test::FrontendTest {
protected:
    // Asks for the game's own scenes; the default would register empty ones with nothing to tap.
    FrontendScenesTest() : FrontendTest(true) {}
    ~FrontendScenesTest() override {
        // This body runs before the base class clears the analytics client and destroys the world,
        // so a check still under way ends while both exist. The instance is null in a test that
        // never started the services.
        if (auto* backend = AnalyticsBackendManager::Instance()) backend->WaitForCheck();
    }

    void Load(const char* scene) {
        engine().LoadScene(scene);
        Frames(1);
    }

    // The first active object of that name, searched depth first from the roots.
    GameObject* Named(const std::string& name) {
        for (const auto& root : world.engine().Roots())
            if (GameObject* found = Find(*root, name)) return found;
        return nullptr;
    }
    static GameObject* Find(GameObject& object, const std::string& name) {
        // Skips the whole subtree of an inactive object, so a button inside a closed panel is not
        // found even if its own flag is on.
        if (!object.activeSelf()) return nullptr;
        if (object.name == name) return &object;
        for (const auto& child : object.Children())
            if (GameObject* found = Find(*child, name)) return found;
        return nullptr;
    }
    // Screen objects sit at their screen position.
    void TapOn(const std::string& name) {
        GameObject* target = Named(name);
        // A failed ASSERT leaves this helper only; the calling test carries on without the tap.
        ASSERT_NE(target, nullptr) << name;
        // The press goes through the pointer and not straight to the button, so a panel lying on
        // top can take it.
        world.backend().Tap(target->Position().XY());
    }
};

TEST_F(FrontendScenesTest, MainMenuStartsTheServicesAndANewRunAndPlayLoadsTheShop) {
    // Values of a half-played run, which the main menu has to replace with 5 hearts and turn 1.
    Storage::Run().playerInfo.heartsCount = 2;
    Storage::Run().playerInfo.timeCount = 7;
    Load("MainMenu");
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 5);
    EXPECT_EQ(Storage::Run().playerInfo.timeCount, 1);
    ASSERT_TRUE(Storage::Run().temporaryStorage.creationInfos.has_value());
    EXPECT_TRUE(Storage::Run().temporaryStorage.creationInfos->empty());
    EXPECT_NE(AnalyticsManager::Instance(), nullptr);
    EXPECT_NE(AnalyticsBackendManager::Instance(), nullptr);
    EXPECT_NE(SocialSdkManager::Instance(), nullptr);
    EXPECT_NE(AdvertisementManager::instance(), nullptr);
    EXPECT_NE(InterstitialsManager::instance(), nullptr);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    AudioManager::Instance()->PlayPunchSfx();
    // Exactly one sound: the menu itself has played none before the punch.
    ASSERT_EQ(audio->played.size(), 1u);
    EXPECT_EQ(audio->played[0].clip, "punch");

    TapOn("PlayButton");
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "Menu");
    EXPECT_EQ(Events().front(), "OnClick_MenuPlay");
    // The services came along.
    EXPECT_NE(AnalyticsManager::Instance(), nullptr);
    // Going on to the shop does not activate the SDK again; a second main menu load does, as the
    // settings test shows.
    EXPECT_EQ(SocialSdk::Current().Activations(), 1);
}

TEST_F(FrontendScenesTest, CollectionScreenListsEveryUnit) {
    Load("MainMenu");
    TapOn("CollectionButton");
    Frames(1);
    GameObject* panel = Named("CollectionPanel");
    ASSERT_NE(panel, nullptr);
    auto* collection = panel->GetComponent<Main_menu::Collection>();
    EXPECT_EQ(collection->counter->text, std::to_string(Content::UnitTemplates().size()));
    EXPECT_EQ(collection->contentGrid->gameObject().Children().size(), Content::UnitTemplates().size());
    EXPECT_GT(collection->contentGrid->width, 0);
    TapOn("BackButton");
    // Closing hides the panel and keeps the object, so the pointer taken earlier can still be
    // read.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NE(Named("PlayButton"), nullptr);
}

TEST_F(FrontendScenesTest, ACollectionWiderThanTheScreenScrollsByDragAndWheel) {
    // The shared content and 73 more units: 80 cards in four rows run far past both screen edges.
    platform::testing::TempDirectory folder;
    std::filesystem::copy(test::TestContentFolder(), folder.Path(), std::filesystem::copy_options::recursive);
    for (int i = 0; i < 73; ++i)
        folder.Write(fmt::format("Tier 1/Extra{:02}.json", i),
                     fmt::format(R"({{"asset": "UnitTemplate", "name": "Extra {}", "sprite": "🐸", "tier": 1,
                                    "health": 1, "damage": 1, "skills": [{{"type": "None", "trigger": "None"}}]}})",
                                 i));
    Content::Load(folder.Path());
    // 80 and not more: this load takes the place of the 7 units the fixture had loaded, which the
    // copied folder contains again.
    ASSERT_EQ(Content::UnitTemplates().size(), 80u);

    Load("MainMenu");
    TapOn("CollectionButton");
    Frames(2);
    auto* grid = Named("CollectionPanel")->GetComponent<Main_menu::Collection>()->contentGrid.Get();
    platform::ScrollRect* view = grid->scrollRect.Get();
    ASSERT_NE(view, nullptr);
    const auto& cards = grid->gameObject().Children();
    const float screenWidth = engine().screenSize.x;
    // A card's position is its centre, so its edges lie half a cell to either side.
    auto left = [&](std::size_t i) { return cards[i]->Position().x - grid->cellSize.x / 2; };
    auto right = [&](std::size_t i) { return cards[i]->Position().x + grid->cellSize.x / 2; };
    // The last of 80 cards in four rows stands in the twentieth and last column, so its right edge
    // is that of the whole grid.
    const std::size_t lastColumn = cards.size() - 1;
    EXPECT_GE(left(0), 0) << "the first card starts on the screen";
    EXPECT_GT(right(lastColumn), screenWidth);

    // A drag to the left, as a mouse or a finger gives it: the cards follow the pointer.
    const float before = left(0);
    world.backend().Press({700, 300});
    Frames(1);
    // Eight moves of 50 take the pointer from 700 to 300, one per frame.
    for (float x = 650; x >= 300; x -= 50) {
        world.backend().Move({x, 300});
        Frames(1);
    }
    world.backend().Release({300, 300});
    Frames(1);
    // The cards move the full 400, so no distance is lost before the drag takes hold, and letting
    // go adds none.
    EXPECT_FLOAT_EQ(left(0), before - 400);

    // The wheel reaches the end, and no further.
    for (int turn = 0; turn < 100; ++turn) {
        // One notch per frame, with far more notches than the content needs, so the limit is what
        // stops the scroll.
        engine().input.QueueScroll({0, -1});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(view->Scroll().x, view->MaxScroll().x);
    EXPECT_LE(right(lastColumn), screenWidth);
    // Together with the line above, this puts the last edge within one card's width of the screen
    // edge, ruling out an empty stretch after the last card.
    EXPECT_GT(right(lastColumn), screenWidth - grid->cellSize.x) << "the last card ends at the right edge";
}

TEST_F(FrontendScenesTest, SettingsOpenTheMailLinkHoldTheSwitchesAndReloadTheMenuKeepingTheServices) {
    Load("MainMenu");
    AnalyticsManager* analyticsInstance = AnalyticsManager::Instance();
    TapOn("SettingsButton");
    GameObject* panel = Named("SettingsPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetComponent<Main_menu::Settings>()->Sound());  // on until the player says otherwise
    TapOn("SoundToggle");
    EXPECT_FALSE(panel->GetComponent<Main_menu::Settings>()->Sound());
    EXPECT_EQ(world.preferences().GetInt(Game::PlayerSettings::SoundKey), 0);
    TapOn("ContactButton");
    ASSERT_EQ(links->opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(links->opened[0].rfind("mailto:", 0), 0u);
    TapOn("BackToMenuButton");
    Frames(2);
    EXPECT_EQ(engine().ActiveScene(), "MainMenu");
    // The same object as before the reload: the services outlive the scene and are not made twice.
    EXPECT_EQ(AnalyticsManager::Instance(), analyticsInstance);
    EXPECT_EQ(SocialSdk::Current().Activations(), 2);
}

// The prompt comes a moment after the menu, and choosing later at its second step stores no
// answer.
TEST_F(FrontendScenesTest, RatingPromptShowsAfterTheThirdRunAndLaterPutsItOff) {
    world.preferences().SetInt("levelCount", 3);
    Load("MainMenu");
    // Not there on the first frame; it appears within the 0.6 s that follow.
    EXPECT_EQ(Named("RatePanel"), nullptr);
    RunFor(0.6);
    ASSERT_NE(Named("RatePanel"), nullptr);
    TapOn("YesButton");
    TapOn("LaterButton");
    EXPECT_EQ(Named("RatePanel"), nullptr);
    EXPECT_FALSE(world.preferences().HasKey("RatePressed"));
}

TEST_F(FrontendScenesTest, PopUpPanelsTakeThePressesAroundThem) {
    world.preferences().SetInt("levelCount", 3);
    Load("MainMenu");
    RunFor(0.6);
    ASSERT_NE(Named("RatePanel"), nullptr);
    // The settings button lies in the dimmed room, outside the prompt's panel.
    TapOn("SettingsButton");
    EXPECT_EQ(Named("SettingsPanel"), nullptr);
    EXPECT_NE(Named("RatePanel"), nullptr);
    TapOn("YesButton");
    TapOn("LaterButton");
    EXPECT_EQ(Named("RatePanel"), nullptr);
    // The same tap now works, so it was the prompt that stopped it above and not a wrong position.
    TapOn("SettingsButton");
    EXPECT_NE(Named("SettingsPanel"), nullptr);
}

TEST_F(FrontendScenesTest, BattleOverlayIsWiredIntoTheController) {
    // The list is optional and the next line writes into it without a check, so the reset has to
    // come first.
    Storage::Run().temporaryStorage.ResetValues();
    Storage::Run().temporaryStorage.creationInfos->push_back(
        MakeCreationInfo(&test::TestWorld::UnitById("Squire"), nullptr, true, 0));
    Load("Battle");
    auto* master = engine().FindObjectOfType<Master>();
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->matchEnd);
    EXPECT_TRUE(master->playerSkillPopUp);
    EXPECT_TRUE(master->enemySkillPopUp);
    // Two separate pop-ups, or one side's cast would overwrite the other's text.
    EXPECT_NE(master->playerSkillPopUp.Get(), master->enemySkillPopUp.Get());
    ASSERT_NE(engine().FindObjectOfType<TutorialFinger>(), nullptr);

    TapOn("AutoplayToggle");
    Frames(1);
    EXPECT_TRUE(master->AutoPlay());
    // Using auto-play once is enough for the finger to go.
    EXPECT_EQ(engine().FindObjectOfType<TutorialFinger>(), nullptr);
    TapOn("SpeedToggle");
    EXPECT_EQ(engine().clock.timeScale, 10);
    EXPECT_EQ(world.preferences().GetInt("Tavrinel_BattleButton_Speed"), 1);

    // Auto-play starts the turns from here on, so no taps are needed; the limit makes a battle
    // that never ends fail instead of hanging.
    ASSERT_TRUE(world.backend().RunUntil([&] { return master->result.has_value(); }, 20000));
    // Counted in unscaled time, so the raised speed does not shorten it.
    RunFor(2);
    // The pop-up has taken over: controls hidden, time back to normal, continue shown.
    EXPECT_EQ(Named("BattleButtons"), nullptr);
    EXPECT_EQ(engine().clock.timeScale, 1);
    ASSERT_NE(Named("ContinueButton"), nullptr);
    TapOn("ContinueButton");
    Frames(1);
    // The outcome of the fight is not fixed here, so both ways on are accepted: the shop while
    // hearts remain, otherwise the battle scene stays.
    EXPECT_EQ(engine().ActiveScene(), Storage::Run().playerInfo.heartsCount > 0 ? "Menu" : "Battle");
}

}  // namespace
