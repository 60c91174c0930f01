// The shop's two busiest moments: a roll that redraws both rows, and a bought offer merged into a team unit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "backend/headless/HeadlessBackend.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "scenes/GameScenes.h"
#include "game/CoinManager.h"
#include "shop/DragAndDrop.h"
#include "shop/MasterMenu.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"

namespace {

// A shop scene over the shared test content, opened and settled.
class Shop {
public:
    Shop() {
        Storage::Run() = Storage::RunState(1);
        MasterMenu::RestoreInitialValues();
        Content::Load(std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "common" / "content");
        engine = std::make_unique<platform::Engine>();
        engine->hasScreen = false;
        backend = std::make_unique<backend::HeadlessBackend>(*engine);
        RegisterGameScenes(*engine);
        engine->LoadScene("Menu");
        backend->Frames(2);
        master = engine->FindObjectOfType<MasterMenu>();
    }
    ~Shop() {
        backend.reset();
        engine.reset();
        Content::Reset();
        Storage::Run() = Storage::RunState();
        MasterMenu::RestoreInitialValues();
    }

    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<backend::HeadlessBackend> backend;
    MasterMenu* master = nullptr;
};

template <class F>
double Seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Roll(benchmark::State& state) {
    Shop shop;
    for (auto _ : state) {
        Storage::Run().coinCount = 100;
        state.SetIterationTime(Seconds([&] { shop.master->Roll(); }));
        shop.backend->Frame();  // the replaced offers go at the end of the frame, outside the timing
    }
}
BENCHMARK(BM_Roll)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The release of a shop unit over a team unit of the same kind: the check, the buy with its skill
// casts, the merge and the badge switch, as DragAndDrop's release runs them.
void BM_BuyWithMerge(benchmark::State& state) {
    Shop shop;
    UnitTemplate* squire = Content::Catalogue().Find<UnitTemplate>("Squire");
    SlotCollection& team = *shop.master->playerCollection;
    SlotCollection& offers = *shop.master->unitShopCollection;
    for (auto _ : state) {
        Storage::Run().coinCount = 100;
        team.Clear();
        team.LoadUnits({MakeCreationInfo(squire, nullptr, true, 0), MakeCreationInfo(squire, nullptr, true, 0)});
        offers.Clear();
        offers.LoadUnits({MakeCreationInfo(squire, nullptr, false, 0)});
        shop.backend->Frame();
        Slot* target = team.Cell(0);
        DragAndDrop* holder = offers.Cell(0)->dragAndDrop.Get();
        state.SetIterationTime(Seconds([&] {
            if (target->CanReceive(*holder)) target->Receive(*holder);
        }));
        shop.backend->Frames(2);
    }
}
BENCHMARK(BM_BuyWithMerge)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
