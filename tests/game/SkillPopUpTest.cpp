/*
 * Builds a skill pop-up and a unit by hand and checks what the pop-up shows, where it sits and how
 * long it stays. Battle shows place it at the unit's point and start a timer, casts wait in a
 * bounded queue, and shop and booster shows stay without a timer. Time is moved with RunFor just
 * short of a limit and then just past it, so a change to a duration shows up on one side or the
 * other.
 */
#include "game/SkillPopUp.h"

#include <gtest/gtest.h>

#include "model/UnitCreationInfo.h"
#include "tests/common/TestUnits.h"
#include "tests/common/FrontendTest.h"

namespace {

class SkillPopUpTest : public test::FrontendTest {
protected:
    SkillPopUpTest() {
        {
            // The scope covers the pop-up's objects and its field assignments and closes with the
            // inner block, before the unit is made.
            platform::Engine::BuildScope scope(engine());
            platform::GameObject* root = engine().CreateObject("SkillPopUp");
            popUp = root->AddComponent<SkillPopUp>();
            popUp->unitName = engine().CreateObject("Name", root)->AddComponent<platform::TextLabel>();
            popUp->unitImage = engine().CreateObject("Image", root)->AddComponent<platform::Image>();
            popUp->description = engine().CreateObject("Description", root)->AddComponent<platform::TextLabel>();
            // Starts hidden, so a test that finds the pop-up shown knows that a show call
            // activated it.
            root->SetActive(false);
        }
        unit = test::MakeUnit<test::TestUnit>();
        unit->Construct(MakeCreationInfo(&test::TestWorld::UnitById("Mage"), nullptr, true, 0));
        unit->gameObject().localPosition = {3, 1};
        unit->skillPopUpPoint->localPosition = {0, 2};
    }

    bool Shown() const { return popUp->gameObject().activeSelf(); }

    SkillPopUp* popUp;
    test::TestUnit* unit;
};

TEST_F(SkillPopUpTest, BattleShowNamesTheUnitSitsAtItsPointAndHidesTwoSecondsLater) {
    popUp->Show(unit->CurrentSkill(), *unit, true);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popUp->unitName->text, "Mage");
    EXPECT_EQ(popUp->unitImage->picture, "🧙");
    EXPECT_EQ(popUp->description->text, "Start: deal 1 damage to a random enemy");
    // The unit stands at (3, 1) and its pop-up point lies (0, 2) from it, which gives (3, 3).
    EXPECT_EQ(popUp->gameObject().Position(), platform::Vec3(3, 3));
    RunFor(1.95);
    EXPECT_TRUE(Shown());
    RunFor(0.1);
    EXPECT_FALSE(Shown());
}

TEST_F(SkillPopUpTest, AtFastSpeedAPopUpStaysASecondOfRealTimeAndWhilePausedUntilTheGameGoesOn) {
    engine().clock.timeScale = 10;
    popUp->Show(unit->CurrentSkill(), *unit, true);
    // At time scale 10 these 0.95 seconds are 9.5 scaled ones, so a plain two seconds of scaled
    // time would have run out long before.
    RunFor(0.95);
    EXPECT_TRUE(Shown());
    RunFor(0.1);
    EXPECT_FALSE(Shown());

    engine().clock.timeScale = 0;
    popUp->Show(unit->CurrentSkill(), *unit, true);
    RunFor(5);
    EXPECT_TRUE(Shown());
    engine().clock.timeScale = 1;
    RunFor(2.05);
    EXPECT_FALSE(Shown());
}

TEST_F(SkillPopUpTest, CastsQueueEachGivingWayAfterASecondAndOnlyTheLatestWait) {
    // All five arrive in the same frame. The first is shown at once and the other four exceed what
    // may wait, so the oldest waiting one is dropped.
    for (const char* what : {"first", "second", "third", "fourth", "fifth"}) popUp->ShowCast(*unit, what);
    EXPECT_EQ(popUp->description->text, "first");
    EXPECT_EQ(popUp->Waiting(), SkillPopUp::MostWaiting);  // "second" gave way unseen
    RunFor(0.95);
    EXPECT_EQ(popUp->description->text, "first");
    // The steps put the checks just after each change: at about 1.05 s "third", at 2.05 s "fourth"
    // and at 3.05 s "fifth", each followed by 0.9 s that ends before the next change.
    for (const char* next : {"third", "fourth", "fifth"}) {
        RunFor(0.1);
        EXPECT_EQ(popUp->description->text, next);
        RunFor(0.9);
    }
    // The last one has nothing behind it and stays its full two seconds.
    RunFor(1.0);
    // About 4.95 s have passed and the fifth came up at about 3 s, so its two seconds end between
    // this check and the next.
    EXPECT_TRUE(Shown());
    RunFor(0.1);
    EXPECT_FALSE(Shown());
}

TEST_F(SkillPopUpTest, ThePopUpFollowsItsCasterAndPointsOnlyAtUnitsThatStand) {
    {
        platform::Engine::BuildScope scope(engine());
        popUp->pointer = engine().CreateObject("Pointer", &popUp->gameObject());
        // The blueprint wraps a function that makes one line under the parent it is given, so the
        // pop-up can create as many as it has targets.
        popUp->targetLine = platform::Blueprint<platform::Image>([](platform::GameObject* parent) {
            return platform::Engine::Current().CreateObject("Line", parent)->AddComponent<platform::Image>();
        });
    }
    auto* near = test::MakeUnit<test::TestUnit>();
    near->Construct(MakeCreationInfo(&test::TestWorld::UnitById("Mage"), nullptr, true, 0));
    near->gameObject().localPosition = {7, 1};
    near->hpChangeTextPoint->localPosition = {0, 2};
    auto* far = test::MakeUnit<test::TestUnit>();
    far->Construct(MakeCreationInfo(&test::TestWorld::UnitById("Mage"), nullptr, true, 0));
    // Counts only active children named "Line", so a line that was merely switched off does not
    // count as shown.
    auto lines = [&] {
        std::vector<const platform::Image*> shown;
        for (const auto& child : popUp->gameObject().Children())
            if (child->name == "Line" && child->activeSelf()) shown.push_back(child->GetComponent<platform::Image>());
        return shown;
    };

    popUp->ShowCast(*unit, "+1 to both", {near, far, unit});
    RunFor(0.1);
    EXPECT_EQ(lines().size(), 2u);  // none to the caster itself
    ASSERT_FALSE(lines().empty());
    EXPECT_FLOAT_EQ(lines()[0]->size.x, 4);  // from over the caster at (3, 3) into the near one at (7, 3)

    unit->gameObject().localPosition = {1, 1};  // the caster steps forward; the pop-up goes along
    RunFor(0.1);
    EXPECT_EQ(popUp->gameObject().Position(), platform::Vec3(1, 3));

    // Health and isAlive are both set by hand, since the test runs no battle that would bring a
    // unit down.
    far->SetHealth(0);
    far->isAlive = false;
    RunFor(0.1);
    EXPECT_EQ(lines().size(), 1u);
    unit->SetHealth(0);
    unit->isAlive = false;
    RunFor(0.1);
    EXPECT_TRUE(Shown());  // what happened stays readable
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(popUp->pointer->activeSelf());
}

TEST_F(SkillPopUpTest, ShopShowHasNoTimerAndStaysWhereItIs) {
    // A place away from the unit's point at (3, 3), so that a pop-up which moved there would be
    // noticed.
    popUp->gameObject().localPosition = {-4, -4};
    popUp->Show(unit->CurrentSkill(), *unit, false);
    RunFor(3);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popUp->gameObject().Position(), platform::Vec3(-4, -4));
}

TEST_F(SkillPopUpTest, BoosterShowNamesTheBoosterWithoutATimer) {
    BoosterTemplate& shield = test::TestWorld::BoosterById("Shield");
    popUp->Show(&shield);
    EXPECT_EQ(popUp->unitName->text, shield.name);
    EXPECT_EQ(popUp->unitImage->picture, shield.sprite);
    EXPECT_EQ(popUp->description->text, shield.description);
    RunFor(3);
    EXPECT_TRUE(Shown());
}

TEST_F(SkillPopUpTest, AUnitWithoutASkillShowsAnEmptyDescription) {
    // Old text is put in first, so the empty result must have been written and cannot be a
    // leftover.
    popUp->description->SetText("old");
    popUp->Show(nullptr, *unit, false);
    EXPECT_EQ(popUp->description->text, "");
    EXPECT_EQ(popUp->unitName->text, "Mage");
}

}  // namespace
