/*
 * Keeps the text size as an integer preference and turns it into the engine's text scale, 1.2 for
 * large and 1 otherwise.
 */
#include "game/TextSize.h"

#include "platform/Preferences.h"

namespace Game {

bool TextSize::IsLarge() { return platform::Preferences::Current().GetInt(Key) == 1; }

void TextSize::SetLarge(bool large) {
    platform::Preferences::Current().SetInt(Key, large ? 1 : 0);
    // With no engine running, only the preference changes.
    if (platform::Engine::HasCurrent()) Apply(platform::Engine::Current());
}

void TextSize::Apply(platform::Engine& engine) { engine.textScale = IsLarge() ? LargeScale : 1; }

}  // namespace Game
