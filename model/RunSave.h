#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "model/RunState.h"

namespace Storage {

// Where a run came to rest, and so where it goes on when it is resumed.
enum class Rest {
    Turn,    // between turns: the next shop turn starts afresh
    Shop,    // in a shop turn: the shop comes back as it was, its opening already done
    Battle,  // at a battle's start: the battle is played again from there
};

// A save that cannot be resumed; the message says why, plainly.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of a saved run: a first line with the format number and a checksum of the rest, then
// the run state as JSON. Templates are saved by asset id, so a save reads back against the content
// of the game that reads it.
struct RunSave {
    static constexpr int Format = 1;

    RunState run;
    Rest rest = Rest::Turn;

    std::string Write() const;
    // Throws SaveError: a cut or altered text, a format newer than this game's, a value out of its
    // range or a template the content does not have.
    static RunSave Read(std::string_view text);
};

}  // namespace Storage
