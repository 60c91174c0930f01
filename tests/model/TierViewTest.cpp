/*
 * Checks the badge that shows a tier either as a die or as a level, and the particle picture of a
 * booster. The badge holds both pictures at once and switches by activating one icon's object and
 * deactivating the other's, while the experience bar goes with the level view.
 */
#include <gtest/gtest.h>

#include "model/BoosterParticleController.h"
#include "platform/ui/ParticleEffect.h"
#include "model/TierView.h"
#include "tests/common/TestUnits.h"
#include "tests/common/TestWorld.h"

namespace {

class TierViewTest : public test::GameTest {};

TEST_F(TierViewTest, BadgeSwitchesBetweenDiceAndLevelViews) {
    auto* unit = test::MakeUnit<test::TestUnit>();
    Game::TierView& badge = *unit->tierView;
    // One call sets both pictures, so the later switches need not know the tier.
    badge.SetTier(2);
    EXPECT_EQ(badge.Tier(), 2);
    EXPECT_EQ(badge.diceIcon->picture, "dice2");
    EXPECT_EQ(badge.lvlIcon->picture, "lvl2");

    badge.ChangeIconToDice();
    EXPECT_TRUE(badge.diceIcon->gameObject().activeSelf());
    EXPECT_FALSE(badge.lvlIcon->gameObject().activeSelf());
    EXPECT_FALSE(badge.expBar->activeSelf());

    badge.ChangeIconToLvl();
    EXPECT_FALSE(badge.diceIcon->gameObject().activeSelf());
    EXPECT_TRUE(badge.lvlIcon->gameObject().activeSelf());
    EXPECT_TRUE(badge.expBar->activeSelf());
}

TEST_F(TierViewTest, BoosterBadgeWithoutOptionalPartsAndTiersWithoutPictures) {
    platform::GameObject* object = world.engine().CreateObject("BoosterBadge");
    auto* badge = object->AddComponent<Game::TierView>();
    // Only the dice icon is wired; the level icon and the bar stay unset, and both view switches
    // must cope with that.
    badge->diceIcon = world.engine().CreateObject("Dice", object)->AddComponent<platform::Sprite>();
    badge->diceIcons = {"dice1", "dice2"};

    badge->SetTier(1);
    badge->ChangeIconToLvl();
    badge->ChangeIconToDice();
    EXPECT_EQ(badge->diceIcon->picture, "dice1");
    EXPECT_TRUE(badge->diceIcon->gameObject().activeSelf());

    // Two pictures cover tiers 1 and 2, so 0 and -1 fall below the list and 3 beyond it. The
    // number is kept as given and the picture becomes empty.
    for (int tier : {0, 3, -1}) {
        badge->SetTier(tier);
        EXPECT_EQ(badge->Tier(), tier);
        EXPECT_EQ(badge->diceIcon->picture, "");
    }
}

TEST_F(TierViewTest, BoosterParticleTakesPicturesAndIgnoresAbsentOnes) {
    platform::GameObject* object = world.engine().CreateObject("Particle");
    object->SetActive(false);  // not awake yet, as on a unit built inactive
    auto* effect = object->AddComponent<platform::ParticleEffect>();
    auto* controller = object->AddComponent<BoosterParticleController>();

    controller->SetSprite("🗡️");
    EXPECT_EQ(controller->Sprite(), "🗡️");
    EXPECT_EQ(effect->sheetPicture, "🗡️");
    controller->SetSprite("");
    EXPECT_EQ(controller->Sprite(), "🗡️");
    EXPECT_EQ(effect->sheetPicture, "🗡️");
    controller->SetSprite("💔");
    EXPECT_EQ(effect->sheetPicture, "💔");
    // Two pictures were accepted but only one start is counted: the second swaps the sheet without
    // playing the effect anew.
    EXPECT_EQ(effect->PlayCount(), 1);
}

}  // namespace
