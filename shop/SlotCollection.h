#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/BoosterTemplate.h"
#include "model/Skill.h"
#include "model/UnitCreationInfo.h"
#include "platform/Blueprint.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "shop/ISlotable.h"

class CoinManager;
class DragAndDrop;
class MenuUnit;
class Slot;

// A row of slots: the team row or one of the two shop rows. Builds its cells, loads units and
// boosters into them, reads them back, and picks skill targets over its units.
class SlotCollection : public platform::Component {
public:
    // The cells, left to right; none until CreateUnitCells.
    std::optional<std::vector<platform::Ref<Slot>>> slots;
    platform::Blueprint<Slot> slotBlueprint;
    // Carries a MenuUnit (unit rows) or a Booster (booster row) beside its holder.
    platform::Blueprint<DragAndDrop> contentBlueprint;
    float offset = 1.2f;  // spacing of the cells along the local x axis
    int count = 5;
    bool isShop = false;
    platform::Ref<CoinManager> coinManager;

    void CreateUnitCells();
    // Entry i goes to cell i; a none entry leaves its cell as it was, extra entries are ignored.
    // Throws std::logic_error("slots is null") before CreateUnitCells.
    void LoadUnits(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos);
    void LoadUnits(const std::vector<std::shared_ptr<UnitCreationInfo>>& infos, const std::vector<bool>& frozen);
    void LoadBoosters(const std::vector<BoosterTemplate*>& infos);
    void LoadBoosters(const std::vector<BoosterTemplate*>& infos, const std::vector<bool>& frozen);
    void Clear();

    // One entry per cell, none for an empty cell.
    std::vector<ISlotable*> Contents() const;
    // The units of the non-empty cells, in cell order.
    std::vector<MenuUnit*> Units() const;
    // Skill targets over the units of this row; positions count units, not cells.
    std::vector<MenuUnit*> GetUnits(Skill::Target target, int count, MenuUnit* current) const;

    Slot* Cell(std::size_t index) const;
    std::size_t CellCount() const { return slots ? slots->size() : 0; }

private:
    const std::vector<platform::Ref<Slot>>& RequireSlots() const;
    // Copies the content blueprint into each cell that has an entry, builds it as a `Content` from
    // the entry and freezes it where asked.
    template <class Content, class Info>
    void LoadContents(const std::vector<Info>& infos, const std::vector<bool>& frozen, const char* rowName);
};
