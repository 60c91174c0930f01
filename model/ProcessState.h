#pragma once

#include <functional>
#include <string>

namespace Storage {

// Everything process-wide goes back to its process-start value here, so that every test starts clean.
// The run state of this folder is restored directly; other owners
// (coin purse, tier, shop caches, services) register their own restore once, e.g. from a static initialiser
// in the .cpp that defines the state:
//     [[maybe_unused]] const bool registered = (Storage::ProcessState::Register("CoinManager", [] { ... }), true);
class ProcessState {
public:
    // A second registration under the same owner replaces the first.
    static void Register(std::string owner, std::function<void()> restore);
    static void RestoreInitialValues();
};

}  // namespace Storage
