/*
 * Carries the run between the shared run state and the platform's save store. Keep writes a copy
 * of the state, Look reads it back and sorts the outcome into a save, nothing or a problem, and
 * Resume puts a save in the state's place and loads its scene.
 */
#include "game/SavedRun.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace Storage {

void SavedRun::Keep(Rest rest, const TemporaryStorage* rows) {
    platform::SaveStore& store = platform::SaveStore::Current();
    if (!store.Keeps()) return;
    RunSave save{Run(), rest};
    // Only the copy in the save takes the shop's rows; the live run keeps its own.
    if (rows) save.run.temporaryStorage = *rows;
    store.Write(save.Write());
}

void SavedRun::Remove() { platform::SaveStore::Current().Remove(); }

SavedRun::Found SavedRun::Look() {
    platform::SaveStore& store = platform::SaveStore::Current();
    const std::optional<std::string> text = store.Read();
    if (!text) return {};
    try {
        return {RunSave::Read(*text), {}};
    } catch (const SaveError& error) {
        const std::string aside = store.KeepAside();
        platform::Debug::LogError(fmt::format("The saved run could not be read: {}; it is kept as \"{}\"", error.what(), aside));
        return {std::nullopt, fmt::format("The saved run could not be read: {}. A new run starts.", error.what())};
    }
}

void SavedRun::Resume(RunSave save, platform::Engine& engine) {
    Run() = std::move(save.run);
    // Set after the assignment above, which replaces the whole run and would overwrite it. Only
    // the run was moved out of the save, so `rest` can still be read.
    Run().resumingShop = save.rest == Rest::Shop;
    engine.LoadScene(save.rest == Rest::Battle ? "Battle" : "Menu");
}

}  // namespace Storage
