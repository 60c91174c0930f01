#pragma once

#include "platform/Engine.h"

// Whether what a scene builder makes now will ever be seen. Without a screen (bots, commands,
// benchmarks) the builders leave out what is only for the eye: decoration, card faces, texts and
// pictures nobody reads, and with them their updates and their destruction. What takes presses,
// holds state, waits or draws from the random source is built the same either way, so a game
// without a screen plays exactly as the one with it.
inline bool Seen() { return platform::Engine::Current().hasScreen; }
