// Stock generation: every roll redraws both shop rows from the templates of the current maximum tier.
#include "platform/Log.h"
#include "platform/Random.h"
#include "shop/Booster.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/SlotCollection.h"
#include "model/RunState.h"

namespace {

// One flag per entry of Contents(), in cell order, so the loops below can index flags and contents
// alike. An empty cell counts as not frozen and therefore gets a new offer.
std::vector<bool> FrozenFlags(const SlotCollection& row) {
    std::vector<bool> frozen;
    for (ISlotable* content : row.Contents()) frozen.push_back(content && content->IsFrozen());
    return frozen;
}

template <class T>
std::vector<T*> OnOffer(const std::optional<std::vector<T*>>& cache) {
    std::vector<T*> pool;
    if (!cache) return pool;
    for (T* t : *cache)
        if (t && t->tier <= Storage::Run().maxTier) pool.push_back(t);
    return pool;
}

// Content always has tier-1 templates; a pool that is empty anyway leaves the row as it is.
bool CanDraw(const std::vector<bool>& frozen, std::size_t poolSize, const char* row) {
    for (bool f : frozen)
        if (!f && poolSize == 0) {
            platform::Debug::LogError(fmt::format("No {} template of tier {} or lower to offer", row,
                                                  Storage::Run().maxTier));
            return false;
        }
    return true;
}

}  // namespace

void MasterMenu::GenerateUnitShop() {
    SlotCollection* row = unitShopCollection.Get();
    if (!row) return;
    const std::vector<bool> frozen = FrozenFlags(*row);
    const std::vector<UnitTemplate*> pool = OnOffer(_unitTemplates);
    if (!CanDraw(frozen, pool.size(), "unit")) return;

    const std::vector<ISlotable*> contents = row->Contents();
    auto& random = Storage::Run().random;
    std::vector<std::shared_ptr<UnitCreationInfo>> infos;
    for (std::size_t i = 0; i < frozen.size(); ++i) {
        UnitTemplate* offer = nullptr;
        if (frozen[i]) {
            if (auto* unit = UnitIn(contents[i])) offer = unit->creationInfo->unitTemplate;
        } else {
            offer = pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
        }
        // A frozen offer is rebuilt too: it keeps its template and nothing else of the old object.
        infos.push_back(offer ? MakeCreationInfo(offer, nullptr, false, 0, Storage::Run().shopsModifiers) : nullptr);
    }
    row->Clear();
    row->LoadUnits(infos, frozen);
}

void MasterMenu::GenerateBoosterShop() {
    SlotCollection* row = boosterShopCollection.Get();
    if (!row) return;
    const std::vector<bool> frozen = FrozenFlags(*row);
    const std::vector<BoosterTemplate*> pool = OnOffer(_boosterTemplates);
    if (!CanDraw(frozen, pool.size(), "booster")) return;

    const std::vector<ISlotable*> contents = row->Contents();
    auto& random = Storage::Run().random;
    std::vector<BoosterTemplate*> offers;
    for (std::size_t i = 0; i < frozen.size(); ++i) {
        BoosterTemplate* offer = nullptr;
        if (frozen[i]) {
            if (auto* booster = BoosterIn(contents[i])) offer = booster->boosterTemplate;
        } else {
            offer = pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
        }
        offers.push_back(offer);
    }
    row->Clear();
    row->LoadBoosters(offers, frozen);
}
