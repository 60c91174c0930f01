/*
 * Sets up battles for the tests and drives them frame by frame. Templates made here are wrapped
 * into creation infos, Build places them in a new battle scene, and the Run functions step the
 * world until the master reports that a turn may start or that the match has ended. Watch and
 * PressZ also call Note, which gathers casts and removals for CastOrder and CastTime; the Run
 * functions gather nothing. The last two functions read the world's log.
 */
#include "tests/battle/BattleTestFixture.h"

#include "model/RunState.h"
#include "platform/Engine.h"
#include "scenes/GameScenes.h"

namespace battletest {

// Fields outside SkillFields, such as the spawned unit and its health and damage, are left for the
// caller to set on the result.
Skill MakeSkill(const SkillFields& spec) {
    Skill skill;
    skill.type = spec.type;
    skill.trigger = spec.trigger;
    skill.side = spec.side;
    skill.target = spec.target;
    skill.count = spec.count;
    skill.duration = spec.duration;
    skill.healthChange = spec.healthChange;
    skill.damageChange = spec.damageChange;
    return skill;
}

UnitTemplate& BattleTest::Template(const std::string& name, int health, int damage, std::vector<Skill> skills,
                                   int desiredOrder) {
    // Adding at the end of a deque leaves references to earlier elements valid, so a test can hold
    // several templates at once. A vector could move them as it grows.
    UnitTemplate& unit = templates.emplace_back();
    unit.name = name;
    unit.sprite = "🙂";
    unit.tier = 1;
    unit.health = health;
    unit.damage = damage;
    unit.skills = std::move(skills);
    unit.desiredOrder = desiredOrder;
    return unit;
}

BoosterTemplate& BattleTest::Booster(const std::string& name, BoosterTemplate::Type type, int value, Skill skill) {
    BoosterTemplate& booster = boosters.emplace_back();
    booster.name = name;
    booster.sprite = "🎁";
    booster.tier = 1;
    booster.type = type;
    booster.value = value;
    booster.skill = std::move(skill);
    return booster;
}

std::shared_ptr<UnitCreationInfo> BattleTest::Ally(UnitTemplate& unit, BoosterTemplate* booster, int exp) {
    // The third argument is the side: true for the player's team, false for the enemy's.
    return MakeCreationInfo(&unit, booster, true, exp);
}

std::shared_ptr<UnitCreationInfo> BattleTest::Enemy(UnitTemplate& unit, BoosterTemplate* booster, int exp) {
    return MakeCreationInfo(&unit, booster, false, exp);
}

void BattleTest::Build(std::vector<std::shared_ptr<UnitCreationInfo>> allies,
                       std::vector<std::shared_ptr<UnitCreationInfo>> enemies) {
    // The allies travel through the run's temporary storage, whereas the enemies are handed
    // straight to the master below.
    Storage::Run().temporaryStorage.creationInfos = std::move(allies);
    platform::Engine& engine = world.engine();
    {
        // The inner braces close the build scope before the master is looked up.
        platform::Engine::BuildScope scope(engine);
        BuildBattleScene(engine);
    }
    master = engine.FindObjectOfType<Master>();
    // A fatal assertion can stand only in a function that returns void, so the result goes into
    // the `master` member.
    ASSERT_NE(master, nullptr);
    // This has to happen before the next frame, when the lines are populated.
    master->presetEnemyTeam = std::move(enemies);
}

void BattleTest::BuildAndOpen(std::vector<std::shared_ptr<UnitCreationInfo>> allies,
                              std::vector<std::shared_ptr<UnitCreationInfo>> enemies) {
    Build(std::move(allies), std::move(enemies));
    // A battle with an empty team ends without becoming ready, so waiting for readyToFight alone
    // would run out of frames.
    RunUntil([&] { return master->readyToFight || master->matchEnded; });
}

std::vector<std::string> BattleTest::Names(const Line& line) const {
    std::vector<std::string> names;
    for (const BattleUnit* unit : line.Units()) names.push_back(unit->name);
    return names;
}

void BattleTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    ASSERT_TRUE(world.backend().RunUntil(done, maxFrames)) << "condition not reached in " << maxFrames << " frames";
}

void BattleTest::RunTurn() {
    ASSERT_TRUE(master->readyToFight);
    world.backend().Key(platform::Key::Z);
    world.Frames(1);
    // If the key had not started the turn, readyToFight would still hold and the wait below would
    // succeed at once without a turn being played.
    ASSERT_FALSE(master->readyToFight);
    RunUntil([&] { return master->readyToFight || master->matchEnded; });
}

void BattleTest::RunToEnd(int maxFrames) {
    // With auto play on, the turns follow one another without the Z key.
    master->SetAutoPlay(true);
    RunUntil([&] { return master->matchEnded; }, maxFrames);
}

void BattleTest::Watch(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        world.Frames(1);
        Note();
    }
    // The condition is asked once more after the loop, so one that comes true on the very last
    // frame still counts.
    ASSERT_TRUE(done()) << "condition not reached in " << maxFrames << " frames";
}

void BattleTest::Note() {
    for (BattleUnit* unit : world.engine().FindObjectsOfType<BattleUnit>()) {
        const auto& history = unit->animator->History();
        // The index of the first trigger not yet looked at, 0 for a unit met for the first time.
        // With 3 seen and 5 in the history, entries 3 and 4 are read; a second call in the same
        // frame adds nothing.
        std::size_t& from = seen[unit];
        for (; from < history.size(); ++from)
            if (history[from] == "Cast") casts.push_back({unit->name, Now()});
        // Times are kept by name and the first one stays, so units whose removal is timed need
        // different names.
        if (!unit->isAlive && !removalTime.count(unit->name)) removalTime[unit->name] = Now();
    }
}

void BattleTest::PressZ() {
    world.backend().Key(platform::Key::Z);
    world.Frames(1);
    Note();
}

std::vector<std::string> BattleTest::CastOrder() const {
    std::vector<std::string> order;
    for (const auto& c : casts) order.push_back(c.unit);
    return order;
}

double BattleTest::CastTime(const std::string& unit) const {
    for (const auto& c : casts)
        if (c.unit == unit) return c.time;
    // A time is never negative, so -1 cannot be mistaken for a cast.
    return -1;
}

std::vector<std::string> BattleTest::Messages() {
    std::vector<std::string> messages;
    for (const auto& entry : world.log().entries) {
        if (entry.level != platform::LogLevel::Message) continue;
        const std::string& text = entry.text;
        // rfind with position 0 matches only at the start of the text, so a message that merely
        // contains one of these words is kept.
        if (text.rfind("line.count: ", 0) == 0 || text.rfind("next: ", 0) == 0 || text.rfind("currentIndex", 0) == 0 ||
            text.rfind("line.Count", 0) == 0)
            continue;
        messages.push_back(text);
    }
    return messages;
}

std::vector<std::string> BattleTest::Errors() {
    std::vector<std::string> errors;
    for (const auto& entry : world.log().entries)
        if (entry.level != platform::LogLevel::Message) errors.push_back(entry.text);
    return errors;
}

}  // namespace battletest
