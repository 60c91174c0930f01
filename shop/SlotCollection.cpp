/*
 * Builds a row of slots from a blueprint, fills them with units or boosters and reads the contents
 * back. CreateUnitCells has to run before a load, which throws otherwise, while clearing and
 * reading treat an unbuilt row as empty. Both kinds of load share LoadContents, which makes a
 * holder per entry and hands it to the cell's ReceiveInit. Reads go through Contents, which keeps
 * cell positions, and Units, which closes the gaps.
 */
#include "shop/SlotCollection.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "game/ListEx.h"
#include "platform/GameObject.h"
#include "shop/Booster.h"
#include "shop/DragAndDrop.h"
#include "shop/Freezable.h"
#include "shop/MenuUnit.h"
#include "shop/Slot.h"

void SlotCollection::CreateUnitCells() {
    slots.emplace();
    for (int i = 0; i < count; ++i) {
        Slot* slot = slotBlueprint.Instantiate(&gameObject());
        // With an offset of 1.2 and five cells the local x positions are 0, 1.2, 2.4, 3.6 and 4.8.
        slot->gameObject().localPosition = {offset * static_cast<float>(i), 0, 0};
        slot->type = isShop ? Slot::Type::Shop : Slot::Type::Player;
        slot->coinManager = coinManager;
        slots->emplace_back(slot);
    }
}

const std::vector<platform::Ref<Slot>>& SlotCollection::RequireSlots() const {
    if (!slots) throw std::logic_error("slots is null");
    return *slots;
}

Slot* SlotCollection::Cell(std::size_t index) const {
    return slots && index < slots->size() ? (*slots)[index].Get() : nullptr;
}

void SlotCollection::LoadUnits(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos) {
    LoadUnits(infos, std::vector<bool>(infos.size(), false));
}

// Content must be a component with coinManager, freezable and a Construct that takes an Info; Info
// must be testable as a pointer.
template <class Content, class Info>
void SlotCollection::LoadContents(const std::vector<Info>& infos, const std::vector<bool>& frozen, const char* rowName) {
    const auto& cells = RequireSlots();
    const std::size_t n = std::min(cells.size(), infos.size());
    for (std::size_t index = 0; index < n; ++index) {
        // Skipped before anything is instantiated, so a none entry creates no stray holder.
        if (!infos[index]) continue;
        Slot* cell = cells[index].Get();
        DragAndDrop* holder = contentBlueprint.Instantiate(nullptr);
        auto* content = holder->GetComponent<Content>();
        if (!content) throw std::logic_error(fmt::format("the {} row's content blueprint lacks its content", rowName));
        holder->currentSlot = cell;
        content->coinManager = coinManager;
        content->Construct(infos[index]);
        // Set for unfrozen entries as well, so the blueprint's own state does not matter. A frozen
        // list shorter than the entries counts as false for the rest.
        if (auto* f = content->freezable.Get()) f->SetIsFrozen(index < frozen.size() && frozen[index]);
        // Comes last because ReceiveInit reads the finished unit to switch its tier view in a team
        // cell.
        if (cell) cell->ReceiveInit(*holder);
    }
}

void SlotCollection::LoadUnits(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos,
                               const std::vector<bool>& frozen) {
    LoadContents<MenuUnit>(infos, frozen, "unit");
}

void SlotCollection::LoadBoosters(const std::vector<BoosterTemplate*>& infos) {
    LoadBoosters(infos, std::vector<bool>(infos.size(), false));
}

void SlotCollection::LoadBoosters(const std::vector<BoosterTemplate*>& infos, const std::vector<bool>& frozen) {
    LoadContents<Booster>(infos, frozen, "booster");
}

void SlotCollection::Clear() {
    if (!slots) return;
    for (const auto& ref : *slots)
        if (Slot* cell = ref.Get()) cell->Clear();
}

std::vector<ISlotable*> SlotCollection::Contents() const {
    std::vector<ISlotable*> contents;
    if (!slots) return contents;
    for (const auto& ref : *slots) {
        const Slot* cell = ref.Get();
        // A gone cell still adds an entry, which keeps index i of the result matching cell i.
        contents.push_back(cell ? cell->Content() : nullptr);
    }
    return contents;
}

std::vector<MenuUnit*> SlotCollection::Units() const {
    std::vector<MenuUnit*> units;
    for (ISlotable* content : Contents())
        if (auto* unit = UnitIn(content)) units.push_back(unit);
    return units;
}

std::vector<MenuUnit*> SlotCollection::GetUnits(Skill::Target target, int count_, MenuUnit* current) const {
    // Works on the closed-up list: with units in cells 0 and 2 only, the one in cell 2 has
    // position 1.
    auto picked = ListEx::GetUnits<MenuUnit>(Units(), target, count_, current, -1);
    // A caster that is gone has no place in any row; its Self target is nobody.
    std::erase(picked, nullptr);
    return picked;
}
