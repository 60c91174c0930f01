#pragma once

#include "platform/Engine.h"

namespace Game {

// The player's text size, normal or large: kept in the preferences and drawn into every label.
class TextSize {
public:
    static constexpr const char* Key = "TextSize";  // 1: large; absent or anything else: normal
    static constexpr float LargeScale = 1.2f;

    static bool IsLarge();
    // Stores the choice and applies it to the current engine at once.
    static void SetLarge(bool large);
    // Brings the stored choice into the engine's labels; every scene does this as it is built.
    static void Apply(platform::Engine& engine);
};

}  // namespace Game
