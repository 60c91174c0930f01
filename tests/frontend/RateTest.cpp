/*
 * Runs the rating prompt through simulated frames and checks when it appears and what each button
 * stores, opens and reports. A test writes the level count into the preferences, then calls Open
 * to build the screen, lets RunFor carry the clock past the half-second check, and reads the
 * panels back, mostly through Shown. Preferences and tierOpen have to be set before Open, which
 * applies tierOpen while it builds. The stored RatePressed value links the button tests to the
 * count table: a button that writes it ends the prompt, one that leaves it absent does not.
 */
#include "frontend/Rate.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/AnalyticsManager.h"
#include "tests/common/FrontendTest.h"

namespace {

using Main_menu::Rate;
using platform::GameObject;

// Open assigns the object pointers, so a test has to call it before it uses Shown, a panel or a
// button.
class RateTest : public test::FrontendTest {
protected:
    // The prompt's screen, started: its first frame schedules the check.
    void Open() {
        // Covers the whole build, so the component is added and its four panel fields are filled
        // within one scope.
        platform::Engine::BuildScope scope(engine());
        engine().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
        GameObject* root = engine().CreateObject("Rate");
        rate = root->AddComponent<Rate>();
        panel = Child(root, "Panel");
        love = Child(panel, "Love");
        ratePart = Child(panel, "RatePart");
        tier = Child(root, "TierPopup");
        // Child leaves every object inactive, so the tier pop-up is on only when the test asked
        // for it beforehand.
        tier->SetActive(tierOpen);
        rate->Panel = panel;
        rate->lovePartPanel = love;
        rate->ratePartPanel = ratePart;
        rate->tierPanel = tier;
    }
    // Starts the object switched off, so a panel found active later was switched on by the code
    // under test.
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* child = engine().CreateObject(name, parent);
        child->SetActive(false);
        return child;
    }
    // True only for the prompt's first step. Once OnClick_ShowRatePanel swaps the parts this is
    // false, though the outer panel is still open.
    bool Shown() const { return panel->activeSelf() && love->activeSelf() && !ratePart->activeSelf(); }

    Rate* rate = nullptr;
    GameObject *panel, *love, *ratePart, *tier;
    bool tierOpen = false;
};

struct CountCase {
    int levelCount;
    int ratePressed;
    bool shown;
    const char* reason;
};

class RateCountTest : public RateTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RateCountTest, ShowsHalfASecondInOnlyAtTheThirdAndTenthRunUntilRatedOrRefused) {
    const CountCase& c = GetParam();
    world.preferences().SetInt("levelCount", c.levelCount);
    // A zero leaves the key out rather than storing 0, so those cases run with no saved answer.
    if (c.ratePressed) world.preferences().SetInt("RatePressed", c.ratePressed);
    Open();
    // The two runs bracket the check: still hidden at 0.45 s, decided by 0.55 s.
    RunFor(0.45);
    EXPECT_FALSE(panel->activeSelf());
    RunFor(0.1);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(rate->showReason, c.reason);
    EXPECT_EQ(rate->IsRateButtonPressedBefore(), c.ratePressed != 0);
}

// Counts 4 and 11 lie just past the two showing runs and stay hidden, so an "at least 3"
// comparison would fail here.
INSTANTIATE_TEST_SUITE_P(Counts, RateCountTest,
                         ::testing::Values(CountCase{3, 0, true, "session_3"}, CountCase{10, 0, true, "session_10"},
                                           CountCase{0, 0, false, ""}, CountCase{4, 0, false, ""},
                                           CountCase{11, 0, false, ""}, CountCase{3, 1, false, ""},
                                           CountCase{10, 1, false, ""}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             // Test names must be unique, and 3 and 10 occur twice; the suffix
                             // separates Count3NotRated from Count3Rated.
                             return "Count" + std::to_string(info.param.levelCount) +
                                    (info.param.ratePressed ? "Rated" : "NotRated");
                         });

TEST_F(RateTest, WaitsForTheTierPopUpCheckingEverySecond) {
    world.preferences().SetInt("levelCount", 3);
    tierOpen = true;
    Open();
    RunFor(2.3);  // checks at 0.5, 1.5 find the tier pop-up open
    EXPECT_FALSE(panel->activeSelf());
    tier->SetActive(false);
    // Brings the clock to 2.45 s: closing the pop-up does not show the prompt by itself, the next
    // check does.
    RunFor(0.15);
    EXPECT_FALSE(panel->activeSelf());
    RunFor(0.1);  // the check at 2.5
    EXPECT_TRUE(Shown());
}

TEST_F(RateTest, LaterAndNoStoreNothingSoThePromptComesAgain) {
    const std::vector<std::function<void(Rate&)>> choices{[](Rate& r) { r.OnClick_Later(); },
                                                          [](Rate& r) { r.OnClick_HideLovePanel(); }};
    for (const auto& choose : choices) {
        world.preferences().SetInt("levelCount", 3);
        Open();
        RunFor(0.6);
        ASSERT_TRUE(Shown());
        choose(*rate);
        EXPECT_FALSE(panel->activeSelf());
        // The missing key is what lets the prompt return; a stored 1 keeps it hidden in the count
        // cases.
        EXPECT_FALSE(world.preferences().HasKey("RatePressed"));
        // Clears the finished screen away, with a frame in between, before the next pass opens a
        // new one for the other button.
        rate->gameObject().Destroy();
        Frames(1);
    }
}

TEST_F(RateTest, RateStoresTheChoiceOpensTheStorePageAndReportsIt) {
    world.preferences().SetInt("levelCount", 10);
    Open();
    RunFor(0.6);
    rate->OnClick_ShowRatePanel();
    EXPECT_FALSE(love->activeSelf());
    EXPECT_TRUE(ratePart->activeSelf());
    rate->OnClick_Rate();
    EXPECT_EQ(world.preferences().GetInt("RatePressed"), 1);
    EXPECT_TRUE(rate->IsRateButtonPressedBefore());
    // Comparing the whole list also shows that the page was opened exactly once.
    EXPECT_EQ(links->opened, std::vector<std::string>{platform::AppIdentity::Current().StorePage()});
    EXPECT_NE(links->opened[0].find(platform::AppIdentity::Current().applicationId), std::string::npos);
    EXPECT_EQ(Events(), std::vector<std::string>{"rate_us"});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(ratePart->activeSelf());
}

TEST_F(RateTest, NeverEndsThePromptForGood) {
    world.preferences().SetInt("levelCount", 3);
    Open();
    RunFor(0.6);
    rate->OnClick_Never();
    EXPECT_FALSE(panel->activeSelf());
    // Refusing stores the same value as rating, so both silence later prompts; only the store page
    // and the event set them apart.
    EXPECT_EQ(world.preferences().GetInt("RatePressed"), 1);
    EXPECT_TRUE(links->opened.empty());
    EXPECT_TRUE(Events().empty());
}

}  // namespace
