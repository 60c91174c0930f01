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
            platform::Engine::BuildScope scope(engine());
            platform::GameObject* root = engine().CreateObject("SkillPopUp");
            popUp = root->AddComponent<SkillPopUp>();
            popUp->unitName = engine().CreateObject("Name", root)->AddComponent<platform::TextLabel>();
            popUp->unitImage = engine().CreateObject("Image", root)->AddComponent<platform::Image>();
            popUp->description = engine().CreateObject("Description", root)->AddComponent<platform::TextLabel>();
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
    EXPECT_EQ(popUp->gameObject().Position(), platform::Vec3(3, 3));
    RunFor(1.95);
    EXPECT_TRUE(Shown());
    RunFor(0.1);
    EXPECT_FALSE(Shown());
}

TEST_F(SkillPopUpTest, TheTimerCountsScaledTime) {
    engine().clock.timeScale = 10;
    popUp->Show(unit->CurrentSkill(), *unit, true);
    RunFor(0.21);
    EXPECT_FALSE(Shown());

    engine().clock.timeScale = 0;
    popUp->Show(unit->CurrentSkill(), *unit, true);
    RunFor(5);
    EXPECT_TRUE(Shown());
}

TEST_F(SkillPopUpTest, AnEarlierTimerHidesALaterShowAndTheHidingStopsTheLaterTimer) {
    popUp->Show(unit->CurrentSkill(), *unit, true);
    RunFor(1.5);
    popUp->Show(unit->CurrentSkill(), *unit, true);
    RunFor(0.45);
    EXPECT_TRUE(Shown());
    RunFor(0.1);  // 2 s after the first Show
    EXPECT_FALSE(Shown());

    // Had the second timer survived, it would hide this shop-style Show at 3.5 s.
    popUp->Show(unit->CurrentSkill(), *unit, false);
    RunFor(2);
    EXPECT_TRUE(Shown());
}

TEST_F(SkillPopUpTest, ShopShowHasNoTimerAndStaysWhereItIs) {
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
    popUp->description->SetText("old");
    popUp->Show(nullptr, *unit, false);
    EXPECT_EQ(popUp->description->text, "");
    EXPECT_EQ(popUp->unitName->text, "Mage");
}

}  // namespace
