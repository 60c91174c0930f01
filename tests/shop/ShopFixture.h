#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/BoosterTemplate.h"
#include "model/Skill.h"
#include "model/UnitCreationInfo.h"
#include "model/UnitTemplate.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "shop/Booster.h"
#include "game/CoinManager.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"
#include "tests/common/TestWorld.h"

namespace shoptest {

// A skill record as the tests write them: type, trigger, side, target, then the changes.
Skill MakeSkill(Skill::Type type, Skill::Trigger trigger, Skill::Side side = Skill::Side::Ally,
                Skill::Target target = Skill::Target::All, float healthChange = 0, float damageChange = 0);

// The shop scene "Menu" built by the game's own scene code, around the shared test content, with a
// stub "Battle" scene that counts its loads. Templates made by a test outlive the engine.
class ShopTest : public ::testing::Test {
protected:
    ShopTest();
    ~ShopTest() override;

    // Loads "Menu" and runs frames until its opening sequence has run.
    void OpenShop();
    // From the shop, through the battle button, to the stub battle and back into a new shop turn.
    void GoToBattleAndBack();

    MasterMenu& Master() const;
    SlotCollection& Team() const { return *Master().playerCollection; }
    SlotCollection& UnitShop() const { return *Master().unitShopCollection; }
    SlotCollection& BoosterShop() const { return *Master().boosterShopCollection; }
    CoinManager& Purse() const { return *Master().coinManager; }
    Slot& Bin() const;
    Slot& Freezer() const;
    MenuUnit* TeamUnit(std::size_t cell) const;
    MenuUnit* OfferUnit(std::size_t cell) const;
    Booster* OfferBooster(std::size_t cell) const;
    bool NoticeShown() const;

    // Templates that live as long as the test.
    UnitTemplate& MakeTemplate(const std::string& name, int health, int damage, std::vector<Skill> skills = {},
                               int tier = 1);
    BoosterTemplate& MakeBooster(const std::string& name, Skill skill = {}, int tier = 1);
    static std::shared_ptr<UnitCreationInfo> Info(UnitTemplate& unitTemplate, int totalExp = 0,
                                                  BoosterTemplate* booster = nullptr,
                                                  std::vector<UnitModifier> modifiers = {});

    // Replace a row's contents in place, as a roll would, and let the old objects go.
    void SetTeam(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos);
    void SetUnitOffers(const std::vector<UnitTemplate*>& offers, const std::vector<bool>& frozen = {});
    void SetBoosterOffers(const std::vector<BoosterTemplate*>& offers, const std::vector<bool>& frozen = {});

    // The player's pointer: press on the content of `from`, drag it over the drop centre of `to`
    // (or a world point), release. A frame runs after each step.
    void Drag(const Slot& from, const Slot& to);
    void DragTo(const Slot& from, platform::Vec3 world);
    void PressAt(platform::Vec3 world);
    void TapButton(const std::string& objectName);
    platform::Vec2 ScreenOf(platform::Vec3 world) const;

    // Analytics events sent since the test began, by name, in order.
    std::vector<std::string> Events() const;
    int Count(const std::string& event) const;

    void Frames(int count) { world.Frames(count); }
    void RunFor(double seconds) { world.RunFor(seconds); }

    std::deque<UnitTemplate> unitTemplates;
    std::deque<BoosterTemplate> boosterTemplates;
    std::shared_ptr<platform::CaptureSink> events = std::make_shared<platform::CaptureSink>();
    test::TestWorld world;
    int battleLoads = 0;
};

}  // namespace shoptest
