#include "battle/Line.h"

#include <algorithm>
#include <stdexcept>

#include "battle/BattleUnit.h"
#include "game/ListEx.h"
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
    listUnits[static_cast<std::size_t>(index)] = Ref<BattleUnit>(unit);
}

void Line::Add(BattleUnit* unit) { listUnits.emplace_back(unit); }

void Line::Insert(int index, BattleUnit* unit) {
    index = std::clamp(index, 0, Count());
    listUnits.insert(listUnits.begin() + index, Ref<BattleUnit>(unit));
}

bool Line::Remove(BattleUnit* unit) {
    const auto found = std::find(listUnits.begin(), listUnits.end(), unit);
    if (found == listUnits.end()) return false;
    listUnits.erase(found);
    return true;
}

bool Line::Contains(const BattleUnit* unit) const { return GetIndexOf(unit) >= 0; }

void Line::CopyTo(std::vector<BattleUnit*>& array, int index) const {
    if (index < 0) throw std::out_of_range("copy index out of range");
    if (array.size() < static_cast<std::size_t>(index) + listUnits.size())
        array.resize(static_cast<std::size_t>(index) + listUnits.size());
    for (std::size_t i = 0; i < listUnits.size(); ++i) array[static_cast<std::size_t>(index) + i] = listUnits[i].Get();
}

void Line::Clear() { throw std::logic_error("The method or operation is not implemented."); }

std::vector<BattleUnit*> Line::Units() const {
    std::vector<BattleUnit*> units;
    units.reserve(listUnits.size());
    for (const auto& unit : listUnits)
        if (BattleUnit* u = unit.Get()) units.push_back(u);
    return units;
}

BattleUnit* Line::Random() const {
    if (Empty()) throw std::out_of_range("Random of an empty line");
    return (*this)[platform::Random::Shared().Range(0, Count())];
}

int Line::GetIndexOf(const BattleUnit* unit) const {
    if (!unit) return -1;
    for (std::size_t i = 0; i < listUnits.size(); ++i)
        if (listUnits[i].Get() == unit) return static_cast<int>(i);
    return -1;
}

void Line::Populate(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos) {
    listUnits.clear();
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
        if (unit->Health() <= 0) continue;
        listUnits.emplace_back(unit);
    }
}

void Line::UpdateUnitsPositions(bool clearPre) {
    if (clearPre)
        std::erase_if(listUnits, [](const Ref<BattleUnit>& unit) { return !unit || !unit->isAlive; });
    if (listUnits.empty()) return;
    for (int i = 0; i < Count(); ++i) {
        BattleUnit* unit = listUnits[static_cast<std::size_t>(i)].Get();
        if (!unit) continue;
        unit->StartRoutine(Glide(&unit->gameObject(), PlaceOf(i, Count()), duration));
        if (unit->aura) unit->aura->SetActive(i == 0);
    }
}

Vec2 Line::PlaceOf(int index, int count) const {
    if (index == 0) return fightPoint ? fightPoint->localPosition.XY() : Vec2{};
    Vec2 step = offset;
    const int behind = count - 2;  // steps from the origin to the last unit
    const float length = offset.Length();
    if (depth > 0 && behind > 0 && length * static_cast<float>(behind) > depth)
        step = offset * (depth / (length * static_cast<float>(behind)));
    return step * static_cast<float>(index - 1);
}

platform::Routine Line::Glide(platform::GameObject* unit, Vec2 to, float time) {
    // Runs on the unit, so it ends with it; `unit` is never read after that.
    const Vec2 from = unit->localPosition.XY();
    double t = 0;
    while (t < time) {
        const float u = std::clamp(static_cast<float>(t / time), 0.f, 1.f);
        unit->localPosition = platform::Vec3(from + (to - from) * u);
        co_await platform::NextFrame{};
        t += unit->engine().clock.DeltaTime();
    }
    unit->localPosition = platform::Vec3(to);
    co_await platform::NextFrame{};
}

platform::Routine Line::AddUnit(BattleUnit* unit, Skill::Target target, BattleUnit* caster) {
    const int k = GetIndexOf(caster);
    int at = -1;
    switch (target) {
        case Skill::Target::First: at = 0; break;
        case Skill::Target::Last: at = Count(); break;
        case Skill::Target::Next: at = std::max(k, 0); break;
        case Skill::Target::Previous: at = k < Count() - 1 ? k + 1 : Count(); break;
        case Skill::Target::Random: at = platform::Random::Shared().Range(0, Count()); break;
        case Skill::Target::Self:
            // A caster that has left the line summons at the place it had, like Next at the front
            // when even that is unknown.
            if (k >= 0) {
                at = k;
            } else {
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
