#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace backend {

// Pointer and key input to replay against the window, one command a line:
//   press X Y | move X Y | release X Y | tap X Y | drag X1 Y1 X2 Y2 [SECONDS]
//   key NAME (Z, Escape, Space, Enter, F12) | wheel DX DY (notches, DY > 0 up) | wait SECONDS |
//   shot PATH | quit
// Coordinates are logical screen units, origin bottom-left, y up. '#' starts a comment.
struct ScriptStep {
    enum class Kind { Press, Move, Release, Key, Wheel, Wait, Shot, Quit };
    Kind kind = Kind::Wait;
    platform::Vec2 position;  // or a wheel's notches
    platform::Key key = platform::Key::Z;
    double seconds = 0;
    std::string path;
    int line = 0;  // in the script, for messages
};

struct InputScript {
    std::vector<ScriptStep> steps;

    // What one line may ask for: a drag makes a move per frame, a wait runs its frames one by one.
    static constexpr double MaxDragSeconds = 60;
    static constexpr double MaxWaitSeconds = 600;
    static constexpr double MaxWheelNotches = 100;

    // Throws std::runtime_error naming the line at fault.
    static InputScript Parse(std::string_view text, double frameStep = 1.0 / 60.0);
    static InputScript Load(const std::filesystem::path& file, double frameStep = 1.0 / 60.0);
};

}  // namespace backend
