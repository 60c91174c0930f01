/*
 * Opens the end-of-battle pop-up on an object tree built by hand and checks what it shows at
 * chosen moments. The fixture wires a MatchEnd to bars, bursts, buttons and a reward panel;
 * EndBattle writes the counters and opens the pop-up, then RunFor or Frames moves time on to the
 * moment under test. The counters live in the shared Storage::Run(), so they must be in place
 * before the pop-up opens. From there the tests follow the bars, the extra heart and the way out
 * to the shop, the reward panel or the main menu.
 */
#include "battle/MatchEnd.h"

#include <gtest/gtest.h>

#include "game/GetRewardPanel.h"
#include "game/AdvertisementManager.h"
#include "game/AnalyticsManager.h"
#include "game/InterstitialsManager.h"
#include "game/ShiningAnimation.h"
#include "model/UnitTemplate.h"
#include "tests/common/TestWorld.h"
#include "model/RunState.h"
#include "platform/Blueprint.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "tests/common/FrontendTest.h"

namespace {

using Battle::UI::MatchEnd;
using Result = MatchEnd::Result;
using platform::GameObject;

class MatchEndTest : public test::FrontendTest {
protected:
    MatchEndTest() {
        // The scope stays open until the constructor returns, so all the objects below are created
        // and wired while it is alive.
        platform::Engine::BuildScope scope(engine());
        // Each service gets an object of its own with just the component that goes with its name.
        // The names are compared as string_view, by their characters; comparing the char pointers
        // would compare addresses.
        for (const char* name : {"Analytics", "Adverts", "Interstitials"}) {
            GameObject* service = engine().CreateObject(name);
            if (std::string_view(name) == "Analytics") service->AddComponent<AnalyticsManager>();
            if (std::string_view(name) == "Adverts") service->AddComponent<AdvertisementManager>();
            if (std::string_view(name) == "Interstitials") service->AddComponent<InterstitialsManager>();
        }
        GameObject* root = engine().CreateObject("MatchEnd");
        matchEnd = root->AddComponent<MatchEnd>();
        // The parts that the pop-up has to reveal start inactive, so a later activeSelf() of true
        // shows that it switched them on.
        general = Child(root, "General", false);
        trophies = Child(general, "Trophies")->AddComponent<platform::Image>();
        lives = Child(general, "Lives")->AddComponent<platform::Image>();
        trophiesParticle = Child(&trophies->gameObject(), "Burst", false)->AddComponent<platform::ParticleEffect>();
        livesParticle = Child(&lives->gameObject(), "Burst", false)->AddComponent<platform::ParticleEffect>();
        addLife = Child(general, "AddLife", false);
        shine = addLife->AddComponent<ShiningAnimation>();
        shine->shining = Child(addLife, "Stripe", false);
        continueBtn = Child(general, "Continue", false);
        rewardPanel = Child(root, "Reward", false);
        reward = rewardPanel->AddComponent<GetRewardPanel>();
        reward->resultText = Child(rewardPanel, "Result")->AddComponent<platform::TextLabel>();
        reward->bestUnitText = Child(rewardPanel, "Best")->AddComponent<platform::TextLabel>();
        reward->teamText = Child(rewardPanel, "Team")->AddComponent<platform::TextLabel>();
        reward->continueBtn = Child(rewardPanel, "Continue", false);
        hidden = engine().CreateObject("Toggles");

        matchEnd->trophies = trophies;
        matchEnd->lives = lives;
        matchEnd->trophiesParticle = trophiesParticle;
        matchEnd->livesParticle = livesParticle;
        matchEnd->general = general;
        matchEnd->getRewardPanel = rewardPanel;
        matchEnd->banner = Child(general, "Banner")->AddComponent<platform::Image>();
        matchEnd->emotion = Child(general, "Emotion")->AddComponent<platform::Image>();
        // Each result has a banner and an emotion of its own, so reading either one back tells
        // which result was applied.
        matchEnd->victory = {"victory", "😀"};
        matchEnd->defeat = {"defeat", "😢"};
        matchEnd->draw = {"draw", "😐"};
        matchEnd->addLifeBtn = addLife;
        matchEnd->continueBtn = continueBtn;
        matchEnd->toHide = {hidden};
    }

    GameObject* Child(GameObject* parent, const char* name, bool active = true) {
        GameObject* child = engine().CreateObject(name, parent);
        child->SetActive(active);
        return child;
    }

    // The counters as the battle controller leaves them, then the pop-up.
    void EndBattle(Result result, int wins, int hearts) {
        // Battles are counted up while wins and hearts are set outright, so a test that calls
        // EndBattle twice has fought two battles.
        Storage::Run().playerInfo.timeCount += 1;
        Storage::Run().playerInfo.winCount = wins;
        Storage::Run().playerInfo.heartsCount = hearts;
        matchEnd->ShowPopup(result);
    }

    // Raw pointers into the engine's objects, filled in by the constructor body. The pop-up holds
    // the same ones, so the tests see its changes directly.
    MatchEnd* matchEnd;
    platform::Image *trophies, *lives;
    platform::ParticleEffect *trophiesParticle, *livesParticle;
    GameObject *general, *addLife, *continueBtn, *rewardPanel, *hidden;
    ShiningAnimation* shine;
    GetRewardPanel* reward;
};

// One finished battle and what the bars should do with it. Fill amounts are fractions: wins out of
// ten and hearts out of five, so a win that makes three moves the trophies from 0.2 to 0.3, and a
// defeat that leaves two hearts moves the lives from 0.6 to 0.4.
struct BarCase {
    Result result;
    int wins, hearts;  // after the battle
    float trophiesBefore, livesBefore, trophiesAfter, livesAfter;
    bool trophyBurst, heartBurst;
    // Serves whichever burst is expected, as no row expects both. It is not looked at when neither
    // plays, as in the draw.
    float burstX;
    const char* event;
    bool lostBattle;
};

class MatchEndBarsTest : public MatchEndTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(MatchEndBarsTest, BarsShowTheStateBeforeTheBattleForASecondThenTheNewOne) {
    const BarCase& c = GetParam();
    // Starts from the opposite of the expected value, so the check below passes only if opening
    // the pop-up really writes the flag.
    Storage::Run().playerInfo.lostBattle = !c.lostBattle;
    EndBattle(c.result, c.wins, c.hearts);

    EXPECT_FLOAT_EQ(trophies->FillAmount(), c.trophiesBefore);
    EXPECT_FLOAT_EQ(lives->FillAmount(), c.livesBefore);
    EXPECT_EQ(Storage::Run().playerInfo.lostBattle, c.lostBattle);
    // 0.95 and then 0.1 more seconds put one look just before the one-second mark and one just
    // after it, with room for frame steps on both sides.
    RunFor(0.95);
    EXPECT_FLOAT_EQ(trophies->FillAmount(), c.trophiesBefore);
    EXPECT_FLOAT_EQ(lives->FillAmount(), c.livesBefore);
    EXPECT_TRUE(Events().empty());

    RunFor(0.1);
    EXPECT_FLOAT_EQ(trophies->FillAmount(), c.trophiesAfter);
    EXPECT_FLOAT_EQ(lives->FillAmount(), c.livesAfter);
    EXPECT_EQ(trophiesParticle->gameObject().activeSelf(), c.trophyBurst);
    EXPECT_EQ(livesParticle->gameObject().activeSelf(), c.heartBurst);
    if (c.trophyBurst) {
        EXPECT_FLOAT_EQ(trophiesParticle->gameObject().localPosition.x, c.burstX);
    }
    if (c.heartBurst) {
        EXPECT_FLOAT_EQ(livesParticle->gameObject().localPosition.x, c.burstX);
    }
    // The whole list is compared, so a second report of the same battle would fail as well as a
    // missing one.
    EXPECT_EQ(Events(), std::vector<std::string>{c.event});
}

// The burst positions fit a step of 120 for a win and 148 for a heart: nine wins more move it from
// 300 to 1380, two hearts more from 103 to 399. The last row also shows that the burst keeps
// moving past the tenth win although the fill stops at 1.
INSTANTIATE_TEST_SUITE_P(
    Results, MatchEndBarsTest,
    ::testing::Values(
        // The third win: the burst on the centre of the third trophy cell.
        BarCase{Result::Win, 3, 5, 0.2f, 1, 0.3f, 1, true, false, 300, "Win", false},
        // From 3 hearts to 2: the burst on the heart just lost.
        BarCase{Result::Defeat, 0, 2, 0, 0.6f, 0, 0.4f, false, true, 399, "Defeat", true},
        BarCase{Result::Defeat, 2, 0, 0.2f, 0.2f, 0.2f, 0, false, true, 103, "Defeat", true},
        BarCase{Result::Draw, 4, 3, 0.4f, 0.6f, 0.4f, 0.6f, false, false, 0, "Draw", false},
        // Past ten wins the bar stays full and the run goes on.
        BarCase{Result::Win, 12, 4, 1, 0.8f, 1, 0.8f, true, false, 1380, "Win", false}),
    [](const ::testing::TestParamInfo<BarCase>& info) {
        // GoogleTest needs parameter names that are unique and made of letters, digits and
        // underscores. The first row becomes Win3Wins5Hearts; two rows with the same event, wins
        // and hearts would clash.
        return std::string(info.param.event) + std::to_string(info.param.wins) + "Wins" + std::to_string(info.param.hearts) +
               "Hearts";
    });

TEST_F(MatchEndTest, OpeningResetsTheTimeScaleHidesTheBattleControlsAndClearsTheRatePreference) {
    engine().clock.timeScale = 0;
    world.preferences().SetInt("Tavrinel_Rate_FirstGame", 4);
    // No frame runs after this call, so everything checked below has to happen inside ShowPopup
    // itself.
    EndBattle(Result::Win, 1, 5);
    EXPECT_EQ(engine().clock.timeScale, 1);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(general->activeSelf());
    EXPECT_EQ(world.preferences().GetInt("Tavrinel_Rate_FirstGame"), 0);
    EXPECT_EQ(matchEnd->banner->picture, "victory");
    EXPECT_EQ(matchEnd->emotion->picture, "😀");
}

TEST_F(MatchEndTest, WithFullHeartsOnlyContinueComesAndAtOnce) {
    EndBattle(Result::Win, 1, 5);
    RunFor(1.0);
    EXPECT_TRUE(continueBtn->activeSelf());
    EXPECT_FALSE(addLife->activeSelf());
    // Two more seconds rule out an offer that merely comes late.
    RunFor(2);
    EXPECT_FALSE(addLife->activeSelf());
}

TEST_F(MatchEndTest, WithAHeartMissingContinueComesHalfASecondLaterAndTheExtraHeartOnlyAtTheEndOfTheRun) {
    EndBattle(Result::Defeat, 0, 4);
    // 1.45 and then 1.55 seconds lie on either side of the later moment, one second for the bars
    // and half a second more.
    RunFor(1.45);
    EXPECT_FALSE(continueBtn->activeSelf());
    RunFor(0.1);
    EXPECT_TRUE(continueBtn->activeSelf());
    EXPECT_FALSE(addLife->activeSelf());  // hearts left: nothing to save the run from
    EXPECT_FALSE(Storage::Run().playerInfo.extraLifeOffered);
}

TEST_F(MatchEndTest, TheExtraHeartIsOfferedOnceARunWhenTheLastHeartIsLost) {
    EndBattle(Result::Defeat, 0, 0);
    RunFor(1.55);
    EXPECT_TRUE(addLife->activeSelf());
    EXPECT_TRUE(shine->AnimationStarted());
    EXPECT_TRUE(Storage::Run().playerInfo.extraLifeOffered);

    // Taken or not, a later end of the same run offers nothing; a new run offers it again.
    addLife->SetActive(false);
    // The same pop-up is opened twice in this test. What the first opening switched on is switched
    // off by hand, or the check on addLife would see the old offer.
    general->SetActive(false);
    EndBattle(Result::Defeat, 0, 0);
    RunFor(1.6);
    EXPECT_FALSE(addLife->activeSelf());
    // The flag is part of the run's player info, so resetting those values is what makes the offer
    // available again.
    Storage::Run().playerInfo.ResetValues();
    EXPECT_FALSE(Storage::Run().playerInfo.extraLifeOffered);
}

TEST_F(MatchEndTest, ContinueButtonPopsInOnUnscaledTime) {
    EndBattle(Result::Win, 1, 5);
    RunFor(1.0);
    ASSERT_TRUE(continueBtn->activeSelf());
    // The button is already active but still has no size. The clock is stopped at this point, so
    // growth that followed scaled time would stay at 0.
    EXPECT_FLOAT_EQ(continueBtn->localScale.x, 0);
    engine().clock.timeScale = 0;
    RunFor(1.1);
    EXPECT_FLOAT_EQ(continueBtn->localScale.x, 1);
}

TEST_F(MatchEndTest, ContinueWithHeartsLeftGoesBackToTheShopAfterAskingForAnInterstitial) {
    EndBattle(Result::Defeat, 0, 2);
    RunFor(1.6);
    matchEnd->EndBattleScene();
    EXPECT_TRUE(world.log().Contains("Interstitial \"end_battle\": no advert network, nothing shown"));
    // The advert request is logged during the call itself, while the scene change is looked for
    // only after a frame.
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "Menu");
}

TEST_F(MatchEndTest, LosingTheLastHeartLeadsThroughTheRewardPanelToTheMainMenu) {
    EndBattle(Result::Defeat, 1, 0);
    RunFor(1.6);
    ASSERT_TRUE(addLife->activeSelf());
    matchEnd->EndBattleScene();
    Frames(1);
    // The empty name means that no scene was loaded: the reward panel replaces the general part
    // within the same pop-up.
    EXPECT_EQ(engine().ActiveScene(), "");
    EXPECT_FALSE(general->activeSelf());
    EXPECT_TRUE(rewardPanel->activeSelf());
    // The count goes up when the run ends here. In the test where an added heart saves the run it
    // stays at 0.
    EXPECT_EQ(world.preferences().GetInt("levelCount"), 1);

    // One call of EndBattle gives one battle, and the win count of 1 was passed in, so both words
    // are in the singular.
    EXPECT_EQ(reward->resultText->text, "1 battle \u00b7 1 win");
    EXPECT_EQ(reward->teamText->text, "No team");
    RunFor(1.1);
    EXPECT_TRUE(reward->continueBtn->activeSelf());
    EXPECT_FLOAT_EQ(reward->continueBtn->localScale.x, 1);

    reward->OnClick_Continue();
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "MainMenu");
}

TEST_F(MatchEndTest, AddLifeAfterTheLastHeartGrantsItAtOnceAndContinueGoesToTheShop) {
    EndBattle(Result::Defeat, 1, 0);
    RunFor(1.6);
    // The grant takes effect within the call: hearts go from 0 to 1 and the bar shows 1 / 5 = 0.2
    // with no time passing.
    matchEnd->WatchRewardedToGetLife();
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 1);
    EXPECT_FALSE(addLife->activeSelf());
    EXPECT_FLOAT_EQ(lives->FillAmount(), 0.2f);
    EXPECT_FALSE(AdvertisementManager::instance()->IsVideoAvailable());
    matchEnd->EndBattleScene();
    Frames(1);
    EXPECT_EQ(engine().ActiveScene(), "Menu");
    EXPECT_EQ(world.preferences().GetInt("levelCount"), 0);
}

TEST_F(MatchEndTest, FloatingHealthChangesVanishWhenThePopUpOpens) {
    // Two labels that differ in object name and number; only the one named as a clone of ChangeHp
    // may be emptied and disabled.
    platform::TextLabel* change = engine().CreateObject("ChangeHp(Clone)")->AddComponent<platform::TextLabel>();
    change->SetText("3");
    platform::TextLabel* health = engine().CreateObject("Health")->AddComponent<platform::TextLabel>();
    health->SetText("7");
    EndBattle(Result::Draw, 0, 5);
    EXPECT_EQ(change->text, "");
    EXPECT_FALSE(change->enabled);
    EXPECT_EQ(health->text, "7");
    EXPECT_TRUE(health->enabled);
}

TEST_F(MatchEndTest, TheRunSummaryNamesTheStrongestUnitAndTheFinalTeam) {
    UnitTemplate& mage = test::TestWorld::UnitById("Mage");
    UnitTemplate& knight = test::TestWorld::UnitById("Knight");
    auto strongMage = MakeCreationInfo(&mage, nullptr, true, 0);
    // How far the knight's health and damage together exceed the mage's. With sums of 7 and 5 the
    // gap is 2 and the modifier 3, which puts the mage at 8. When the mage is already ahead the
    // gap counts as 0 and the modifier is 1, so the mage wins for any template values.
    const int gap = knight.health + knight.damage - mage.health - mage.damage;
    strongMage->AddModifier({std::max(gap, 0) + 1, 0, true});
    auto seasoned = MakeCreationInfo(&knight, nullptr, true, 7);
    auto plain = MakeCreationInfo(&knight, nullptr, true, 0);
    EXPECT_EQ(GetRewardPanel::BestUnitLine({}), "");
    // Finding the text at position 0 checks only how the line begins. The empty slot has to be
    // skipped, and both units are knights, so this does not tell which of the two was chosen.
    EXPECT_EQ(GetRewardPanel::BestUnitLine({nullptr, plain, seasoned}).find("Best unit: " + knight.sprite + " " + knight.name), 0u);
    EXPECT_EQ(GetRewardPanel::BestUnitLine({plain, strongMage}).find("Best unit: " + mage.sprite + " " + mage.name), 0u);
    // Units keep the order of the list with three spaces between them, and the empty slot leaves
    // no gap.
    EXPECT_EQ(GetRewardPanel::TeamLine({plain, nullptr, strongMage}),
              knight.sprite + " " + knight.name + "   " + mage.sprite + " " + mage.name);
    EXPECT_EQ(GetRewardPanel::ResultLine(1, 0), "1 battle \u00b7 0 wins");
}

}  // namespace
