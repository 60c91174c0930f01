#include "tests/common/TestWorld.h"

#include <stdexcept>

#include "frontend/SocialSdk.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "shop/MasterMenu.h"

namespace test {

namespace {
// What a new process holds: the run state, the shop's template caches and the social SDK.
void StartAsNewProcess() {
    Storage::Run() = Storage::RunState(TestWorld::Seed);
    MasterMenu::RestoreInitialValues();
    SocialSdk::Current().Reset();
}
}  // namespace

// Beside this file, so that no build setting is needed to find it.
std::filesystem::path TestContentFolder() { return std::filesystem::path(__FILE__).parent_path() / "content"; }

TestWorld::TestWorld(const std::filesystem::path& content)
    : log_(std::make_shared<platform::CaptureSink>()), preferences_(std::make_shared<platform::MemoryPreferences>()) {
    platform::Debug::AddSink(log_);
    platform::Preferences::SetCurrent(preferences_);
    StartAsNewProcess();
    Content::Reset();
    engine_ = std::make_unique<platform::Engine>();
    backend_ = std::make_unique<backend::HeadlessBackend>(*engine_);
    try {
        if (!content.empty()) Content::Load(content);
    } catch (...) {
        TearDown();  // the destructor does not run for a half-made world
        throw;
    }
}

TestWorld::~TestWorld() { TearDown(); }

void TestWorld::TearDown() {
    backend_.reset();
    engine_.reset();  // scene objects go before the records they point to
    Content::Reset();
    StartAsNewProcess();
    platform::Preferences::SetCurrent(nullptr);
    platform::Debug::RemoveSink(log_);
}

UnitTemplate& TestWorld::UnitById(std::string_view id) {
    UnitTemplate* found = Content::Catalogue().Find<UnitTemplate>(id);
    // Throwing spares callers a null check; gtest reports the exception as a failure of the
    // running test.
    if (!found) throw std::runtime_error("no unit template \"" + std::string(id) + "\" in the test content");
    return *found;
}

BoosterTemplate& TestWorld::BoosterById(std::string_view id) {
    BoosterTemplate* found = Content::Catalogue().Find<BoosterTemplate>(id);
    if (!found) throw std::runtime_error("no booster template \"" + std::string(id) + "\" in the test content");
    return *found;
}

}  // namespace test
