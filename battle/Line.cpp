/*
 * Keeps two lists in step: the units that stand and fight, and the wider standing order that also
 * remembers where fallen units stood. Insert writes to both, Leave takes a unit out of the first
 * only, and Rejoin uses the second to find the way back. Positions are not stored: PlaceOf and
 * ScaleOf work them out from an index and a count, and UpdateUnitsPositions applies them after the
 * lists change. Clearing there ends a fallen unit's claim to its place, so extra lives have to be
 * settled before it.
 */
#include "battle/Line.h"

#include <algorithm>
#include <stdexcept>

#include "battle/BattleUnit.h"
#include "game/ListEx.h"
#include "model/Limits.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"

using platform::Ref;
using platform::Vec2;

BattleUnit* Line::operator[](int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("line index out of range");
    return listUnits[static_cast<std::size_t>(index)].Get();
}

void Line::Set(int index, BattleUnit* unit) {
    if (index < 0 || index >= Count()) throw std::out_of_range("line index out of range");
    auto& entry = listUnits[static_cast<std::size_t>(index)];
    // Has to run before the assignment below, because `entry` still holds the old unit that is
    // searched for. The newcomer takes over that unit's spot in the standing order too.
    std::replace(places.begin(), places.end(), entry, Ref<BattleUnit>(unit));
    entry = Ref<BattleUnit>(unit);
}

void Line::Add(BattleUnit* unit) { Insert(Count(), unit); }

void Line::Insert(int index, BattleUnit* unit) {
    // An index outside the line is not an error here: a negative one means the front, one past the
    // end means the back.
    index = std::clamp(index, 0, Count());
    // Among the places, right in front of the unit it now stands in front of: behind any fallen
    // unit between the two, which keeps its place behind its own neighbour ahead.
    const auto next = index < Count() ? std::find(places.begin(), places.end(), listUnits[static_cast<std::size_t>(index)])
                                      : places.end();
    // With A and B standing and a fallen X between them, inserting S at 1 gives the order A, X, S,
    // B. `next` was looked up through listUnits, so this comes before that list shifts.
    places.insert(next, Ref<BattleUnit>(unit));
    listUnits.insert(listUnits.begin() + index, Ref<BattleUnit>(unit));
}

// Also forgets the place of a unit that has already left the line, so it can no longer rejoin; the
// result is still false then, as it tells only whether the unit was standing.
bool Line::Remove(BattleUnit* unit) {
    std::erase(places, unit);
    const auto found = std::find(listUnits.begin(), listUnits.end(), unit);
    if (found == listUnits.end()) return false;
    listUnits.erase(found);
    return true;
}

void Line::Leave(BattleUnit* unit) {
    if (const auto found = std::find(listUnits.begin(), listUnits.end(), unit); found != listUnits.end())
        listUnits.erase(found);
}

bool Line::Rejoin(BattleUnit* unit) {
    if (Contains(unit)) return true;
    const auto place = std::find(places.begin(), places.end(), unit);
    if (place == places.end() || Count() >= Limits::MaxLineSize) return false;
    int at = 0;
    // Walks towards the front until it meets a unit that still stands. If the order was A, B, C, D
    // and only A and D stand, C passes over B, finds A at 0 and goes in at 1: A, C, D.
    for (auto ahead = place; ahead != places.begin();) {
        --ahead;
        if (const int standing = GetIndexOf(ahead->Get()); standing >= 0) {
            at = standing + 1;
            break;
        }
    }
    listUnits.insert(listUnits.begin() + at, Ref<BattleUnit>(unit));
    return true;
}

int Line::Room() const {
    int held = Count();
    for (const auto& unit : places)
        if (unit && unit->isAlive && unit->ComesBack() && !Contains(unit.Get())) ++held;
    // Rejoin and Insert can bring the count up to the limit while fallen units still hold places,
    // so the difference is kept from going below zero.
    return std::max(0, Limits::MaxLineSize - held);
}

bool Line::Contains(const BattleUnit* unit) const { return GetIndexOf(unit) >= 0; }

// The array grows when it is too short but is never cut; elements outside the copied range keep
// their values.
void Line::CopyTo(std::vector<BattleUnit*>& array, int index) const {
    if (index < 0) throw std::out_of_range("copy index out of range");
    if (array.size() < static_cast<std::size_t>(index) + listUnits.size())
        array.resize(static_cast<std::size_t>(index) + listUnits.size());
    for (std::size_t i = 0; i < listUnits.size(); ++i) array[static_cast<std::size_t>(index) + i] = listUnits[i].Get();
}

void Line::Clear() { throw std::logic_error("The method or operation is not implemented."); }

// Entries whose object is gone are skipped, so the result can be shorter than Count() and its
// indices can differ from those of the line.
std::vector<BattleUnit*> Line::Units() const {
    std::vector<BattleUnit*> units;
    units.reserve(listUnits.size());
    for (const auto& unit : listUnits)
        if (BattleUnit* u = unit.Get()) units.push_back(u);
    return units;
}

BattleUnit* Line::Random() const {
    if (Empty()) throw std::out_of_range("Random of an empty line");
    // Draws from the run's own generator, so each call moves the run's random sequence on.
    return (*this)[Storage::Run().random.Range(0, Count())];
}

int Line::GetIndexOf(const BattleUnit* unit) const {
    // Without this test a null argument would match an entry whose unit is gone.
    if (!unit) return -1;
    for (std::size_t i = 0; i < listUnits.size(); ++i)
        if (listUnits[i].Get() == unit) return static_cast<int>(i);
    return -1;
}

void Line::Populate(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos) {
    listUnits.clear();
    places.clear();
    for (const auto& info : infos) {
        if (!info) continue;
        BattleUnit* unit = battleUnitBlueprint.Instantiate(&gameObject());
        unit->Construct(info);
        // A unit without a template has nothing to fight with, and one built without health has
        // already fallen (the fall was reported); neither takes a place in the line.
        if (!unit->IsBuilt()) {
            unit->gameObject().Destroy();
            continue;
        }
        places.emplace_back(unit);  // one that fell as it was built keeps its place for an extra life
        // A unit in `places` but not in `listUnits` is exactly what Leave produces, so Rejoin
        // treats both alike.
        if (unit->Health() <= 0) continue;
        listUnits.emplace_back(unit);
    }
}

// With `clearPre`, units that are gone or no longer alive are dropped from both lists, after which
// Rejoin cannot find them. AddUnit passes false, so a summon in the middle of a resolution leaves
// the places of the fallen alone.
void Line::UpdateUnitsPositions(bool clearPre) {
    if (clearPre) {
        const auto gone = [](const Ref<BattleUnit>& unit) { return !unit || !unit->isAlive; };
        std::erase_if(listUnits, gone);
        std::erase_if(places, gone);
    }
    if (listUnits.empty()) return;
    for (int i = 0; i < Count(); ++i) {
        BattleUnit* unit = listUnits[static_cast<std::size_t>(i)].Get();
        if (!unit) continue;
        const Vec2 place = PlaceOf(i, Count());
        const float scale = ScaleOf(i, Count());
        if (walks) {
            unit->StartRoutine(Glide(&unit->gameObject(), place, duration, scale));
        } else {
            Stand(unit->gameObject(), place, scale);
        }
        if (unit->aura) unit->aura->SetActive(i == 0);
    }
}

Line::Queue Line::QueueOf(int count) const {
    // Below this size a row is harder to read than one more row.
    constexpr float LeastSize = 0.75f;
    const int queued = count - 1;
    const float length = offset.Length();
    Queue best;
    best.step = offset;
    // Without a row offset further rows would lie on top of the first, so just one is used.
    const int most = rowOffset == Vec2{} ? 1 : std::max(1, rows);
    for (int r = 1; r <= most && queued > 1; ++r) {
        // Rounded up: 7 queued units in 2 rows need 4 columns.
        const int columns = (queued + r - 1) / r;
        Queue queue{r, offset, 1};
        // Say depth 4, offset length 1, width 1, rowsScale 0.8 and 7 queued units. One row spans
        // 6, so its step shrinks to 4/6 and its scale to about 0.67, under LeastSize. Two rows
        // span 3 and keep the full step, and rowsScale makes the scale 0.8, which is taken.
        if (depth > 0 && columns > 1 && length * static_cast<float>(columns - 1) > depth)
            queue.step = offset * (depth / (length * static_cast<float>(columns - 1)));
        if (width > 0) queue.scale = std::min(1.f, queue.step.Length() / width);
        if (r > 1) queue.scale = std::min(queue.scale, rowsScale);
        // A further row has to give strictly larger units; on a tie the fewer rows stay.
        if (r == 1 || queue.scale > best.scale) best = queue;
        if (best.scale >= LeastSize) break;
    }
    return best;
}

Vec2 Line::PlaceOf(int index, int count) const {
    if (index == 0) return fightPoint ? fightPoint->localPosition.XY() : Vec2{};
    const Queue queue = QueueOf(count);
    // Index 0 is the front, so the queue counts from 1. With 3 rows, indices 1 to 3 fill column 0
    // and index 4 opens column 1.
    const int column = (index - 1) / queue.rows, row = (index - 1) % queue.rows;
    const float side = row == 0 ? 0.f : row % 2 ? -1.f : 1.f;
    // The row factors run 0, -1, 1, -2, 2, so rows spread to alternate sides of the first. They
    // shrink with the units.
    return queue.step * static_cast<float>(column) + rowOffset * (side * static_cast<float>((row + 1) / 2) * queue.scale);
}

float Line::ScaleOf(int index, int count) const { return index == 0 ? 1.f : QueueOf(count).scale; }

void Line::Stand(platform::GameObject& unit, Vec2 at, float scale) {
    unit.localPosition = platform::Vec3(at);
    unit.localScale = platform::Vec3(scale, scale, unit.localScale.z);
}

platform::Routine Line::Glide(platform::GameObject* unit, Vec2 to, float time, float scale) {
    // Runs on the unit, so it ends with it; `unit` is never read after that.
    const Vec2 from = unit->localPosition.XY();
    const float fromScale = unit->localScale.x;
    double t = 0;
    // A time of 0 or less skips the loop and the unit is put at its place at once. The last step
    // after the loop is needed because frame times rarely add up to exactly `time`.
    while (t < time) {
        const float u = std::clamp(static_cast<float>(t / time), 0.f, 1.f);
        Stand(*unit, from + (to - from) * u, fromScale + (scale - fromScale) * u);
        co_await platform::NextFrame{};
        t += unit->engine().clock.DeltaTime();
    }
    Stand(*unit, to, scale);
    co_await platform::NextFrame{};
}

// Has to agree with the cases in AddUnit: a target missing there leaves `at` at -1 and the unit is
// not inserted.
bool Line::PlacesSummons(Skill::Target target) {
    switch (target) {
        case Skill::Target::First:
        case Skill::Target::Last:
        case Skill::Target::Next:
        case Skill::Target::Previous:
        case Skill::Target::Random:
        case Skill::Target::Self: return true;
        default: return false;
    }
}

platform::Routine Line::AddUnit(BattleUnit* unit, Skill::Target target, BattleUnit* caster) {
    const int k = GetIndexOf(caster);
    int at = -1;
    switch (target) {
        case Skill::Target::First: at = 0; break;
        case Skill::Target::Last: at = Count(); break;
        // Inserting at the caster's own index puts the summon right in front of it. With A, B, C
        // and caster B, Next gives A, S, B, C and Previous gives A, B, S, C. A caster not in the
        // line has k = -1, and both then mean the front.
        case Skill::Target::Next: at = std::max(k, 0); break;
        case Skill::Target::Previous: at = k < Count() - 1 ? k + 1 : Count(); break;
        case Skill::Target::Random: at = Storage::Run().random.Range(0, Count()); break;
        case Skill::Target::Self:
            // A caster that has left the line summons at the place it had, like Next at the front
            // when even that is unknown.
            if (k >= 0) {
                at = k;
            } else {
                // Bounded by Count() because the line may have become shorter since the caster's
                // index was noted.
                at = caster && caster->lineIndex >= 0 ? std::min<int>(caster->lineIndex, Count()) : 0;
            }
            break;
        default: break;
    }
    // A summon that fell while it was being built does not take a place.
    if (at >= 0 && unit && unit->Health() > 0) Insert(at, unit);
    UpdateUnitsPositions(false);
    co_await platform::WaitSeconds{duration};
}

std::vector<BattleUnit*> Line::GetUnits(Skill::Target target, int count, BattleUnit* current, int index) const {
    return ListEx::GetUnits(Units(), target, count, current, index);
}
