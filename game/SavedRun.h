#pragma once

#include <optional>
#include <string>

#include "model/RunSave.h"

namespace platform {
class Engine;
}

namespace Storage {

// The game's one saved run, kept in the platform's save store at every rest of the run.
class SavedRun {
public:
    // The run as it is now, resting at `rest`. For a rest in the shop, `rows` holds the shop's team
    // and rows as they are now, in the place of the state carried from the last battle.
    static void Keep(Rest rest, const TemporaryStorage* rows = nullptr);
    // The run has ended (hearts gone, or abandoned): nothing is left to resume.
    static void Remove();

    // What the store holds: a save to resume, nothing, or a save that could not be read, which is
    // then kept aside and named in `problem`, a sentence for the player.
    struct Found {
        std::optional<RunSave> save;
        std::string problem;
    };
    static Found Look();
    // Makes the save the run state and loads the scene where it rested.
    static void Resume(RunSave save, platform::Engine& engine);
};

}  // namespace Storage
