/*
 * Keeps one restore callback per owner and runs them in order of first registration, after
 * PlayerInfo and TemporaryStorage have been reset.
 */
#include "model/ProcessState.h"

#include <utility>
#include <vector>

#include "model/PlayerInfo.h"
#include "model/TemporaryStorage.h"

namespace Storage {

namespace {
struct Restore {
    std::string owner;
    std::function<void()> restore;
};

// Function-local so that registrations from static initialisers of other files find it built.
std::vector<Restore>& Restores() {
    static std::vector<Restore> restores;
    return restores;
}
}  // namespace

void ProcessState::Register(std::string owner, std::function<void()> restore) {
    for (auto& entry : Restores()) {
        // A replaced entry keeps its place in the list, so registering again does not change the
        // order of restoring.
        if (entry.owner == owner) {
            entry.restore = std::move(restore);
            return;
        }
    }
    Restores().push_back({std::move(owner), std::move(restore)});
}

void ProcessState::RestoreInitialValues() {
    PlayerInfo::RestoreInitialValues();
    TemporaryStorage::RestoreInitialValues();
    // A callback must not register a new owner, because growing the vector would invalidate this
    // loop's iterators.
    for (const auto& entry : Restores()) entry.restore();
}

}  // namespace Storage
