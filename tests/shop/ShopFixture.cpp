/*
 * Sets up a small game around the real shop scene and lets tests act on it as a player would. The
 * constructor registers the scenes and the analytics client, and OpenShop then loads the shop,
 * which the other helpers rely on. Setters fill the team and the rows directly, while the drag and
 * tap helpers send pointer input through the backend. Shop objects are looked up in the current
 * scene on each call, so pointers taken before a scene load should be fetched again after it.
 */
#include "tests/shop/ShopFixture.h"

#include <nlohmann/json.hpp>

#include "game/AnalyticsClient.h"
#include "game/AnalyticsManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "shop/DragAndDrop.h"

namespace shoptest {

// Fields not listed here, such as duration, factor or goldValue, keep Skill's defaults until a
// test sets them on the returned copy.
Skill MakeSkill(Skill::Type type, Skill::Trigger trigger, Skill::Side side, Skill::Target target, float healthChange,
                float damageChange) {
    Skill skill;
    skill.type = type;
    skill.trigger = trigger;
    skill.side = side;
    skill.target = target;
    skill.healthChange = healthChange;
    skill.damageChange = damageChange;
    return skill;
}

ShopTest::ShopTest() {
    // The client is installed before the AnalyticsManager is created below, and it reports its
    // dependencies as available straight away. The fixture keeps the events object too, which is
    // how Events reads back what was sent.
    AnalyticsClient::SetCurrent(std::make_shared<AnalyticsClient>(
        events, [] { return AnalyticsClient::DependencyStatus::Available; }));
    platform::Engine& engine = world.engine();
    // The main menu is an empty stand-by scene and the battle only counts its loads, so tests can
    // wait for the switch without running a fight.
    engine.RegisterScene("MainMenu", [](platform::Engine&) {});
    engine.RegisterScene("Menu", BuildShopScene);
    engine.RegisterScene("Battle", [this](platform::Engine&) { ++battleLoads; });
    // The services live from the main menu on; here the test makes the one the shop reports to.
    engine.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
}

ShopTest::~ShopTest() = default;

// Also serves as the way back from a battle, since each load builds the shop anew from stored
// state.
void ShopTest::OpenShop() {
    world.engine().LoadScene("Menu");
    Frames(2);  // built at the end of the first, opened on the second
}

// The count is never reset, so the wait compares it with its value before leaving. If the battle
// does not load in time, the ASSERT leaves only this helper: the shop is not reopened and the
// calling test carries on.
void ShopTest::GoToBattleAndBack() {
    const int before = battleLoads;
    Master().ToBattleScene();
    ASSERT_TRUE(world.backend().RunUntil([&] { return battleLoads > before; }, 60 * 60));
    OpenShop();
}

// Returning a reference leaves no way to report a missing scene, so this throws, which GoogleTest
// records as a failure of the running test.
MasterMenu& ShopTest::Master() const {
    auto* master = platform::Engine::Current().FindObjectOfType<MasterMenu>();
    if (!master) throw std::runtime_error("no shop scene");
    return *master;
}

Slot& ShopTest::Bin() const {
    for (Slot* slot : platform::Engine::Current().FindObjectsOfType<Slot>())
        if (slot->type == Slot::Type::Bin) return *slot;
    throw std::runtime_error("no bin");
}

Slot& ShopTest::Freezer() const {
    for (Slot* slot : platform::Engine::Current().FindObjectsOfType<Slot>())
        if (slot->type == Slot::Type::Freezer) return *slot;
    throw std::runtime_error("no freezer");
}

// The result is null both for an empty cell and for content of another class, so tests can use it
// to check that a cell was vacated. The cell index itself must exist.
MenuUnit* ShopTest::TeamUnit(std::size_t cell) const { return dynamic_cast<MenuUnit*>(Team().Cell(cell)->Content()); }
MenuUnit* ShopTest::OfferUnit(std::size_t cell) const {
    return dynamic_cast<MenuUnit*>(UnitShop().Cell(cell)->Content());
}
Booster* ShopTest::OfferBooster(std::size_t cell) const {
    return dynamic_cast<Booster*>(BoosterShop().Cell(cell)->Content());
}

bool ShopTest::NoticeShown() const {
    auto* notice = Purse().notEnoughText.Get();
    return notice && notice->gameObject().activeSelf();
}

// Creation infos and offers refer to templates by address, and tests keep these references across
// later calls, so unitTemplates must be a container that does not move its elements when it grows.
UnitTemplate& ShopTest::MakeTemplate(const std::string& name, int health, int damage, std::vector<Skill> skills,
                                     int tier) {
    UnitTemplate& t = unitTemplates.emplace_back();
    t.name = name;
    t.sprite = "🙂";
    t.health = health;
    t.damage = damage;
    t.tier = tier;
    t.skills = std::move(skills);
    return t;
}

BoosterTemplate& ShopTest::MakeBooster(const std::string& name, Skill skill, int tier) {
    BoosterTemplate& b = boosterTemplates.emplace_back();
    b.name = name;
    b.sprite = "🍎";
    b.tier = tier;
    b.skill = skill;
    return b;
}

std::shared_ptr<UnitCreationInfo> ShopTest::Info(UnitTemplate& unitTemplate, int totalExp, BoosterTemplate* booster,
                                                 std::vector<UnitModifier> modifiers) {
    return MakeCreationInfo(&unitTemplate, booster, false, totalExp, std::move(modifiers));
}

// The position in the list is the cell, and a null entry leaves that cell empty. The caller's
// infos are modified: each is marked as the player's before loading. The units arrive without a
// drag, so the battle button is refreshed explicitly.
void ShopTest::SetTeam(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos) {
    for (const auto& info : infos)
        if (info) info->belongsToPlayer = true;
    Team().Clear();
    Team().LoadUnits(infos);
    Master().UpdateBattleBtnVisibility();
    Frames(1);
}

// An empty frozen list means nothing is frozen; otherwise it should hold one flag per offer, as in
// {true, false} for two offers. A null offer becomes a null info, keeping later offers at their
// own index.
void ShopTest::SetUnitOffers(const std::vector<UnitTemplate*>& offers, const std::vector<bool>& frozen) {
    std::vector<std::shared_ptr<UnitCreationInfo>> infos;
    for (UnitTemplate* offer : offers) infos.push_back(offer ? MakeCreationInfo(offer, nullptr, false, 0) : nullptr);
    UnitShop().Clear();
    UnitShop().LoadUnits(infos, frozen.empty() ? std::vector<bool>(infos.size(), false) : frozen);
    Frames(1);
}

void ShopTest::SetBoosterOffers(const std::vector<BoosterTemplate*>& offers, const std::vector<bool>& frozen) {
    BoosterShop().Clear();
    BoosterShop().LoadBoosters(offers, frozen.empty() ? std::vector<bool>(offers.size(), false) : frozen);
    Frames(1);
}

platform::Vec2 ShopTest::ScreenOf(platform::Vec3 position) const {
    return platform::Camera::Main()->WorldToScreen(position);
}

// Press, move and release each get a frame of their own, so the game sees the pointer down, then
// moved, then up. An empty slot fails the ASSERT, which ends this helper but not the test that
// called it.
void ShopTest::DragTo(const Slot& from, platform::Vec3 to) {
    DragAndDrop* holder = from.dragAndDrop.Get();
    ASSERT_NE(holder, nullptr) << "nothing to pick up";
    auto& backend = world.backend();
    backend.Press(ScreenOf(holder->gameObject().Position()));
    Frames(1);
    backend.Move(ScreenOf(to));
    Frames(1);
    backend.Release(ScreenOf(to));
    Frames(1);
}

void ShopTest::Drag(const Slot& from, const Slot& to) { DragTo(from, to.DropCentre()); }

void ShopTest::PressAt(platform::Vec3 position) {
    world.backend().Tap(ScreenOf(position));
}

// The button's position is passed on as screen coordinates, without the camera conversion that
// drags go through. Only the first button with the name is tapped.
void ShopTest::TapButton(const std::string& objectName) {
    for (auto* button : platform::Engine::Current().FindObjectsOfType<platform::Button>())
        if (button->gameObject().name == objectName) {
            world.backend().Tap(button->gameObject().Position().XY());
            return;
        }
    FAIL() << "no active button " << objectName;
}

// Each recorded line has to be a JSON object with a string under name; anything else makes the
// parser throw.
std::vector<std::string> ShopTest::Events() const {
    std::vector<std::string> names;
    for (const auto& line : events->Lines()) names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
    return names;
}

// The comparison adds 1 for a match and 0 otherwise. The whole record since the fixture was built
// is counted, not just the latest step.
int ShopTest::Count(const std::string& event) const {
    int n = 0;
    for (const auto& name : Events()) n += name == event;
    return n;
}

}  // namespace shoptest
