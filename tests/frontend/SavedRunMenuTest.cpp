/*
 * Checks how the main menu treats a saved run: continuing it, asking before it is replaced, and
 * setting an unreadable one aside. The fixture makes an in-memory store the current SaveStore, so
 * a test can read or plant the saved text directly. Most of the work goes through scenes: load the
 * menu, press a button by calling its method, then run frames until the next scene is there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/Main.h"
#include "game/CoinManager.h"
#include "model/RunSave.h"
#include "model/RunState.h"
#include "platform/SaveStore.h"
#include "platform/ui/TextLabel.h"
#include "shop/MasterMenu.h"
#include "tests/common/FrontendTest.h"

namespace {

class SavedRunMenuTest : public test::FrontendTest {
protected:
    // The store member is already built when the constructor body runs, so a live store is
    // installed. The destructor takes it out again before the member goes, so later tests do not
    // meet it.
    SavedRunMenuTest() : FrontendTest(true) { platform::SaveStore::SetCurrent(store); }
    ~SavedRunMenuTest() override { platform::SaveStore::SetCurrent(nullptr); }

    Main_menu::Main& MainMenu() {
        // The menu is looked up only after two frames. Tests call this again after playing on, as
        // the earlier menu belonged to the earlier scene.
        engine().LoadScene("MainMenu");
        Frames(2);
        return *engine().FindObjectOfType<Main_menu::Main>();
    }
    // Plays into the first shop turn until it has come to rest and saved.
    void PlayToTheFirstShopRest() {
        MainMenu().StartGame();
        // Stops at the first save. The limit of 600 frames turns a shop that never saves into a
        // failed test with a message instead of an endless loop.
        for (int i = 0; i < 600 && !store->text; ++i) Frames(1);
        ASSERT_TRUE(store->text) << "the shop never came to rest";
    }

    std::shared_ptr<platform::MemorySaveStore> store = std::make_shared<platform::MemorySaveStore>();
};

TEST_F(SavedRunMenuTest, ContinueBringsTheShopBackAsItRested) {
    PlayToTheFirstShopRest();
    const std::string saved = *store->text;
    EXPECT_EQ(Storage::RunSave::Read(saved).rest, Storage::Rest::Shop);

    Main_menu::Main& menu = MainMenu();
    ASSERT_TRUE(menu.continueButton && menu.continueButton->ActiveInHierarchy());
    // Marks the events already reported by the first visit to the shop, which the count at the end
    // has to leave out.
    const std::size_t eventsBefore = Events().size();
    menu.ContinueRun();
    Frames(3);
    ASSERT_EQ(engine().ActiveScene(), "Menu");
    // The same rows, coins and stream: saved again now, the shop writes the very same text.
    auto* master = engine().FindObjectOfType<MasterMenu>();
    ASSERT_NE(master, nullptr);
    Storage::RunSave again{Storage::Run(), Storage::Rest::Shop};
    again.run.temporaryStorage = master->RowsToCarry();
    EXPECT_EQ(again.Write(), saved);
    // Its opening was played before the save: no roll, no new turn reported.
    const auto events = Events();
    EXPECT_EQ(std::count(events.begin() + static_cast<long>(eventsBefore), events.end(), "LevelStart"), 0);
}

TEST_F(SavedRunMenuTest, PlayAsksBeforeANewRunReplacesTheSavedOne) {
    PlayToTheFirstShopRest();
    Main_menu::Main& menu = MainMenu();
    menu.StartGame();
    ASSERT_TRUE(menu.replaceQuestion && menu.replaceQuestion->ActiveInHierarchy());
    // A frame is run on purpose: a scene change already under way would show up here.
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "MainMenu");
    menu.KeepSavedRun();
    EXPECT_FALSE(menu.replaceQuestion->ActiveInHierarchy());
    EXPECT_TRUE(store->text.has_value());

    menu.StartGame();
    menu.StartNewRun();
    // The old save is gone as soon as the new run is confirmed, a frame before the shop scene is
    // checked.
    EXPECT_FALSE(store->text.has_value());
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "Menu");
}

TEST_F(SavedRunMenuTest, AnUnreadableSaveIsNamedKeptAsideAndANewRunStarts) {
    store->text = "tavrinel-run 99 0000000000000000\n{}";
    Main_menu::Main& menu = MainMenu();
    ASSERT_TRUE(menu.saveProblem);
    EXPECT_TRUE(menu.saveProblem->gameObject().ActiveInHierarchy());
    EXPECT_NE(menu.saveProblem->text.find("The saved run could not be read: it was saved by a newer version"), std::string::npos)
        << menu.saveProblem->text;
    EXPECT_FALSE(menu.continueButton->ActiveInHierarchy());
    EXPECT_EQ(store->aside, "tavrinel-run 99 0000000000000000\n{}");
    // With the bad save set aside there is nothing to replace, so Play goes straight to the shop
    // without the question.
    menu.StartGame();
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "Menu");
}

}  // namespace
