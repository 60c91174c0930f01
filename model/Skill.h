/*
 * Describes one skill as plain data and ties its enum values to their text names. A skill combines
 * what it does, when, on which side and to whom with amounts such as healthChange and factor,
 * which UnitModifier turns into whole-number changes. Unit picks the skill for its level and
 * compares triggers to see whether an event concerns it. The four arrays map enumerators to names,
 * and the ToString overloads search them through NameIn, so a new enumerator also needs a row and
 * a larger array size.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/EnumNames.h"

// Forward declarations are enough because Skill only holds pointers to these classes. Including
// UnitTemplate.h here would form a cycle, since that header stores skills by value and includes
// this one.
class UnitTemplate;
class BoosterTemplate;

// An authored skill: what happens, on which event, to whom and how much. Skills live inside their
// template and are shared by every unit made from it; nothing copies them.
struct Skill {
    // The values are written out, so adding an enumerator in the middle leaves the numbers of the
    // others unchanged.
    enum class Type : std::int32_t {
        None = 0,
        Affect = 1,
        MultiplyAffect = 2,
        MultiplySelfAffect = 3,
        MultiplyEat = 4,
        SpawnData = 5,
        CopyHealth = 6,
        Experience = 7,
        GainGold = 8,
        SpawnTier = 9,
        GiveBooster = 10,
        ResetBoostersShop = 11,
    };

    // Unit::HasTrigger tests for equality, so one skill answers to one event. None takes part in
    // that comparison like any other value.
    enum class Trigger : std::int32_t {
        None = 0,
        Start = 1,
        Faint = 2,
        BeforeAttack = 3,
        FriendSummoned = 4,
        Hurt = 5,
        Sell = 6,
        Buy = 7,
        FriendSold = 8,
        FriendBought = 9,
        Merge = 10,
        Eat = 11,
        FriendEat = 12,
        LevelUp = 13,
        EndTurn = 14,
        StartTurn = 15,
        FriendAheadAttacks = 16,
        FriendFaints = 17,
    };

    // There is no None here: a skill that names no side keeps the default, Enemy.
    enum class Side : std::int32_t {
        Enemy = 0,
        Ally = 1,
        All = 2,
    };

    // NOTE: HightestHp/HightestDmg pick the lowest values and LowestHp/LowestDmg the highest; content
    // is authored against that, so the names stay as they are.
    enum class Target : std::int32_t {
        None = 0,
        First = 1,
        Last = 2,
        Next = 3,
        Previous = 4,
        Adjacent = 5,
        Random = 6,
        All = 7,
        Self = 8,
        Spawned = 9,
        HightestHp = 10,
        LowestHp = 11,
        HightestDmg = 12,
        LowestDmg = 13,
    };

    Type type = Type::None;
    Side side = Side::Enemy;
    Trigger trigger = Trigger::None;
    Target target = Target::None;
    float duration = 1;  // seconds a cast waits after starting its effects
    std::int32_t count = 1;
    // Copied into the UnitModifier made from this skill; when false, RemoveOneBattleModifiers
    // drops that modifier.
    bool isPerma = false;
    // UnitModifier multiplies both changes by this before truncating: a damageChange of 3 with
    // factor 0.5 gives 1.5, recorded as 1.
    float factor = 1;
    std::int32_t goldValue = 0;
    std::int32_t necessaryGold = 0;
    bool shopFuture = false;
    bool lostBattle = false;
    // Kept as a fraction until it is scaled: 1.5 with factor 2 records 3, while truncating first
    // would give 2.
    float healthChange = 0;
    float damageChange = 0;
    // Catalogue records, not owned. A SpawnTier cast overwrites spawnedUnit with its draw.
    UnitTemplate* spawnedUnit = nullptr;
    std::int32_t spawnedHealth = 0;
    std::int32_t spawnedDamage = 0;
    bool spawnedHealthSelf = false;
    bool spawnedDamageSelf = false;
    std::int32_t spawnedTier = 0;
    std::int32_t spawnedLevel = 0;
    BoosterTemplate* booster = nullptr;
    std::int32_t expValue = 0;
    std::string description;
};

// The outer braces belong to std::array and the inner ones to the array inside it. More rows than
// the stated size do not compile.
inline constexpr std::array<EnumEntry<Skill::Type>, 12> SkillTypeNames{{
    {"None", Skill::Type::None},
    {"Affect", Skill::Type::Affect},
    {"MultiplyAffect", Skill::Type::MultiplyAffect},
    {"MultiplySelfAffect", Skill::Type::MultiplySelfAffect},
    {"MultiplyEat", Skill::Type::MultiplyEat},
    {"SpawnData", Skill::Type::SpawnData},
    {"CopyHealth", Skill::Type::CopyHealth},
    {"Experience", Skill::Type::Experience},
    {"GainGold", Skill::Type::GainGold},
    {"SpawnTier", Skill::Type::SpawnTier},
    {"GiveBooster", Skill::Type::GiveBooster},
    {"ResetBoostersShop", Skill::Type::ResetBoostersShop},
}};

inline constexpr std::array<EnumEntry<Skill::Trigger>, 18> SkillTriggerNames{{
    {"None", Skill::Trigger::None},
    {"Start", Skill::Trigger::Start},
    {"Faint", Skill::Trigger::Faint},
    {"BeforeAttack", Skill::Trigger::BeforeAttack},
    {"FriendSummoned", Skill::Trigger::FriendSummoned},
    {"Hurt", Skill::Trigger::Hurt},
    {"Sell", Skill::Trigger::Sell},
    {"Buy", Skill::Trigger::Buy},
    {"FriendSold", Skill::Trigger::FriendSold},
    {"FriendBought", Skill::Trigger::FriendBought},
    {"Merge", Skill::Trigger::Merge},
    {"Eat", Skill::Trigger::Eat},
    {"FriendEat", Skill::Trigger::FriendEat},
    {"LevelUp", Skill::Trigger::LevelUp},
    {"EndTurn", Skill::Trigger::EndTurn},
    {"StartTurn", Skill::Trigger::StartTurn},
    {"FriendAheadAttacks", Skill::Trigger::FriendAheadAttacks},
    {"FriendFaints", Skill::Trigger::FriendFaints},
}};

inline constexpr std::array<EnumEntry<Skill::Side>, 3> SkillSideNames{{
    {"Enemy", Skill::Side::Enemy},
    {"Ally", Skill::Side::Ally},
    {"All", Skill::Side::All},
}};

// ToString returns these strings as spelled here, so they match the enumerators letter for letter.
inline constexpr std::array<EnumEntry<Skill::Target>, 14> SkillTargetNames{{
    {"None", Skill::Target::None},
    {"First", Skill::Target::First},
    {"Last", Skill::Target::Last},
    {"Next", Skill::Target::Next},
    {"Previous", Skill::Target::Previous},
    {"Adjacent", Skill::Target::Adjacent},
    {"Random", Skill::Target::Random},
    {"All", Skill::Target::All},
    {"Self", Skill::Target::Self},
    {"Spawned", Skill::Target::Spawned},
    {"HightestHp", Skill::Target::HightestHp},
    {"LowestHp", Skill::Target::LowestHp},
    {"HightestDmg", Skill::Target::HightestDmg},
    {"LowestDmg", Skill::Target::LowestDmg},
}};

// The argument's enum type selects the table, which keeps equal numbers apart: 1 is Affect, Start,
// Ally or First.
constexpr std::string_view ToString(Skill::Type value) { return NameIn(SkillTypeNames, value); }
constexpr std::string_view ToString(Skill::Trigger value) { return NameIn(SkillTriggerNames, value); }
constexpr std::string_view ToString(Skill::Side value) { return NameIn(SkillSideNames, value); }
constexpr std::string_view ToString(Skill::Target value) { return NameIn(SkillTargetNames, value); }
