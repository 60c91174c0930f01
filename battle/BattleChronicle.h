#pragma once

#include <cstdint>
#include <vector>

#include "battle/MatchEnd.h"
#include "model/BoosterTemplate.h"
#include "model/Skill.h"
#include "model/UnitTemplate.h"

class BattleUnit;

// What happened in one battle, noted by the rules where they act: blows, casts and what each did,
// falls, summons, extra lives and the end. Plain records of content and numbers, cheap to keep in a
// battle that nobody watches; BattleStory puts them into words.
class BattleChronicle {
public:
    using Result = Battle::UI::MatchEnd::Result;

    // A unit as the account names it: its kind and its side.
    struct Who {
        const UnitTemplate* unit = nullptr;
        bool player = false;
    };

    enum class EndReason : std::uint8_t { LineEmpty, Unchanged, GoneRound, TurnLimit, Unsettled };

    enum class Kind : std::uint8_t {
        Blow,         // actor strikes target: health is the change, target's health after in value
        Cast,         // actor casts skill (from booster when it is the booster's)
        Change,       // the cast before gives target health and damage, signed
        CopyHealth,   // the cast before takes target's health: value
        GiveBooster,  // the cast before hands booster to target
        Summon,       // actor's cast brings target into a line, with value health and damage
        NoRoom,       // actor's cast finds no room for target in its line
        Fall,         // actor falls
        ExtraLife,    // actor comes back with value health, its booster used up
        End,          // result, for reason; value: the turns that reason counts
    };

    struct Event {
        Kind kind{};
        int turn = 0;  // 0: the opening
        Who actor;
        Who target;
        std::int32_t health = 0;
        std::int32_t damage = 0;
        std::int32_t value = 0;
        bool splash = false;
        const Skill* skill = nullptr;
        const BoosterTemplate* booster = nullptr;
        Result result = Result::Draw;
        EndReason reason = EndReason::LineEmpty;
    };

    static Who Of(const BattleUnit& unit);

    // Events from here on belong to turn `turn`.
    void BeginTurn(int turn) { turn_ = turn; }
    void Blow(const BattleUnit& attacker, const BattleUnit& victim, std::int32_t dealt, std::int32_t healthAfter,
              bool splash);
    void Cast(const BattleUnit& caster, const Skill& skill, const BoosterTemplate* fromBooster);
    void Change(const BattleUnit& target, std::int32_t health, std::int32_t damage);
    void CopyHealth(const BattleUnit& target);
    void GiveBooster(const BattleUnit& target, const BoosterTemplate* booster);
    void Summon(const BattleUnit& caster, Who summoned, std::int32_t health, std::int32_t damage);
    void NoRoom(const BattleUnit& caster, Who summon);
    void Fall(const BattleUnit& unit);
    void ExtraLife(const BattleUnit& unit);
    void End(Result result, EndReason reason, std::int32_t turns = 0);

    const std::vector<Event>& Events() const { return events_; }

private:
    Event& Add(Kind kind, Who actor);

    std::vector<Event> events_;
    int turn_ = 0;
};
