#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/BattleUnit.h"
#include "battle/Line.h"
#include "battle/Master.h"
#include "model/BoosterTemplate.h"
#include "model/Skill.h"
#include "model/UnitCreationInfo.h"
#include "model/UnitTemplate.h"
#include "tests/common/TestWorld.h"

namespace battletest {

// A skill record with the fields battle tests vary; the rest keep the values of a fresh Skill.
struct SkillFields {
    Skill::Type type = Skill::Type::None;
    Skill::Trigger trigger = Skill::Trigger::None;
    Skill::Side side = Skill::Side::Enemy;
    Skill::Target target = Skill::Target::None;
    int count = 1;
    float duration = 0.1f;
    float healthChange = 0;
    float damageChange = 0;
};
Skill MakeSkill(const SkillFields& spec);

// A battle scene with teams built from templates made in the test: the scene's own lines, blueprint
// and controller, at time scale 1 and 60 frames a second, with the shared test content loaded.
class BattleTest : public ::testing::Test {
protected:
    // Templates outlive the world, whose engine holds units that point at them.
    std::deque<UnitTemplate> templates;
    std::deque<BoosterTemplate> boosters;
    test::TestWorld world;
    Master* master = nullptr;

    UnitTemplate& Template(const std::string& name, int health, int damage, std::vector<Skill> skills = {},
                           int desiredOrder = 0);
    BoosterTemplate& Booster(const std::string& name, BoosterTemplate::Type type, int value = 0, Skill skill = {});

    static std::shared_ptr<UnitCreationInfo> Ally(UnitTemplate& unit, BoosterTemplate* booster = nullptr, int exp = 0);
    static std::shared_ptr<UnitCreationInfo> Enemy(UnitTemplate& unit, BoosterTemplate* booster = nullptr, int exp = 0);

    // Builds the scene; the lines are populated on the next frame.
    void Build(std::vector<std::shared_ptr<UnitCreationInfo>> allies,
               std::vector<std::shared_ptr<UnitCreationInfo>> enemies);
    // Builds and runs the opening until the first turn may start.
    void BuildAndOpen(std::vector<std::shared_ptr<UnitCreationInfo>> allies,
                      std::vector<std::shared_ptr<UnitCreationInfo>> enemies);

    Line& AllyLine() { return *master->allyLine; }
    Line& EnemyLine() { return *master->enemyLine; }
    std::vector<std::string> Names(const Line& line) const;

    // Steps until `done` holds; fails the test after `maxFrames`.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 6000);
    void RunTurn();  // starts one turn with the Z key and runs it to its end
    void RunToEnd(int maxFrames = 60000);

    // Casts as their "Cast" animation triggers show them, with the time each happened, and the time
    // each unit's removal began. Watch steps frame by frame and notes both.
    struct CastRecord {
        std::string unit;
        double time;
    };
    std::vector<CastRecord> casts;
    std::map<std::string, double> removalTime;
    void Watch(const std::function<bool()>& done, int maxFrames = 6000);
    void Note();
    void PressZ();  // starts a turn with the Z key
    std::vector<std::string> CastOrder() const;
    double CastTime(const std::string& unit) const;  // the first cast's, -1 for none

    // Debug log messages (not errors) in order, with the target-selection chatter left out.
    std::vector<std::string> Messages();
    std::vector<std::string> Errors();
    double Now() { return world.engine().clock.Time(); }

private:
    std::map<const BattleUnit*, std::size_t> seen;
};

}  // namespace battletest
