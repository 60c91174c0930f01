#include <gtest/gtest.h>

#include "game/AnalyticsManager.h"
#include "frontend/Main.h"
#include "frontend/Settings.h"
#include "tests/common/FrontendTest.h"

namespace {

class MainMenuControlsTest : public test::FrontendTest {};

TEST_F(MainMenuControlsTest, PlayReportsTheClickThenLoadsTheShop) {
    engine().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    auto* main = engine().CreateObject("Main")->AddComponent<Main_menu::Main>();
    main->StartGame();
    EXPECT_EQ(Events(), std::vector<std::string>{"OnClick_MenuPlay"});
    EXPECT_EQ(engine().ActiveScene(), "");
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "Menu");
    EXPECT_EQ(engine().ActiveSceneIndex(), 1);
}

TEST_F(MainMenuControlsTest, SettingsOpenTheMailLinkGoBackToTheMenuAndHoldTheSwitches) {
    auto* settings = engine().CreateObject("Settings")->AddComponent<Main_menu::Settings>();
    EXPECT_FALSE(settings->Music());
    EXPECT_FALSE(settings->Sound());
    EXPECT_FALSE(settings->Vibration());
    settings->SetSound(true);
    EXPECT_TRUE(settings->Sound());
    settings->mailUrl = "mailto:help@example.org";
    settings->ContactUs();
    EXPECT_EQ(links->opened, std::vector<std::string>{"mailto:help@example.org"});
    settings->BackToMenu();
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "MainMenu");
}

}  // namespace
