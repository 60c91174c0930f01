#pragma once

#include <memory>
#include <vector>

#include "model/Skill.h"
#include "model/UnitCreationInfo.h"
#include "platform/Blueprint.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class BattleUnit;

// One side of the battle, front unit first. Units are children of the line's object and every
// position is local to it: the front unit stands at the fight point, the second at the origin and
// each further one an `offset` further back, closer together when a long line would pass `depth`.
// A line too long for that queues in up to `rows` rows (the first on the line, the next a
// `rowOffset` below it, the third as far above), column by column, so that the sooner a unit
// fights the nearer it stands; units behind the front are drawn smaller when they stand closer
// than `width`. Only the looks change: every place is reached in the same time.
// A line holds at most Limits::MaxLineSize units, counting a fallen unit that an extra life will bring
// back: summons that find no room are not made, and an extra life does not bring a unit back into a
// line that is full.
class Line : public platform::Component {
public:
    float duration = 0.5f;  // glide time to a place, and the wait after a summon
    platform::Blueprint<BattleUnit> battleUnitBlueprint;
    platform::Vec2 offset{-1, 0};
    // How far behind the origin the last unit may stand, so that every unit stays on the screen;
    // 0 or less: no bound.
    float depth = 0;
    // A unit's width along the line at full size; 0 or less: units keep their size.
    float width = 0;
    int rows = 1;
    platform::Vec2 rowOffset{};
    float rowsScale = 1;  // the most size of units queued in more than one row, so the rows fit
    // Units glide to their places when the line moves up; off, they stand there at once (nobody
    // watches the walk). The wait for the walk is the caller's either way. The scene's look turns it on.
    bool walks = false;
    platform::Ref<platform::GameObject> fightPoint;

    // The collection, front to back. A unit that leaves the scene leaves its line with it.
    int Count() const { return static_cast<int>(listUnits.size()); }
    bool Empty() const { return listUnits.empty(); }
    BattleUnit* operator[](int index) const;
    void Set(int index, BattleUnit* unit);
    BattleUnit* Front() const { return Empty() ? nullptr : (*this)[0]; }
    void Add(BattleUnit* unit);
    void Insert(int index, BattleUnit* unit);
    bool Remove(BattleUnit* unit);  // the first occurrence
    // A fallen unit leaves the fighting order but keeps its place among the others, so that an
    // extra life can bring it back there.
    void Leave(BattleUnit* unit);
    // Brings a unit that left back to where it stood: right behind the nearest unit that stood ahead
    // of it and still stands, at the front when none does. False when it never stood in this line or
    // the line is full.
    bool Rejoin(BattleUnit* unit);
    // Places left for a summon: the fallen units that will come back keep theirs.
    int Room() const;
    bool Contains(const BattleUnit* unit) const;
    void CopyTo(std::vector<BattleUnit*>& array, int index) const;
    [[noreturn]] void Clear();  // not supported
    bool IsReadOnly() const { return false; }
    // A copy of the units, front first.
    std::vector<BattleUnit*> Units() const;

    // A uniformly drawn unit; the line must not be empty.
    BattleUnit* Random() const;
    int GetIndexOf(const BattleUnit* unit) const;

    // Builds a unit per non-empty record, in order. Earlier units are forgotten, not removed.
    void Populate(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos);
    // Where the unit at `index` stands for a line of `count` units, and at what size (1: full).
    platform::Vec2 PlaceOf(int index, int count) const;
    float ScaleOf(int index, int count) const;
    // Starts every unit's glide to its place (without a screen puts it there); the caller waits
    // `duration` itself.
    void UpdateUnitsPositions(bool clearPre);
    // Whether a summon aimed by `target` has a place in a line: only First, Last, Next, Previous,
    // Random and Self name one.
    static bool PlacesSummons(Skill::Target target);
    // Inserts a summoned unit where `target` names relative to the caster, moves the line and waits.
    platform::Routine AddUnit(BattleUnit* unit, Skill::Target target, BattleUnit* caster);
    // The shared selection over this line. `All` gives a copy of the line, never the line itself.
    std::vector<BattleUnit*> GetUnits(Skill::Target target, int count, BattleUnit* current, int index) const;

    // Linear, on scaled time, always ending exactly on `to` at the uniform `scale`.
    static platform::Routine Glide(platform::GameObject* unit, platform::Vec2 to, float time, float scale = 1);

private:
    // Puts a unit at `at`, `scale` times its size: where a glide ends.
    static void Stand(platform::GameObject& unit, platform::Vec2 at, float scale);
    // How the units behind the front stand in a line of `count`.
    struct Queue {
        int rows = 1;
        platform::Vec2 step;  // from one column to the next
        float scale = 1;
    };
    Queue QueueOf(int count) const;

    std::vector<platform::Ref<BattleUnit>> listUnits;
    // Every unit that stood in this line and is still in the scene, in standing order: the units of
    // listUnits with the fallen ones kept at the places they left.
    std::vector<platform::Ref<BattleUnit>> places;
};
