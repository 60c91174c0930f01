#pragma once

#include "platform/Engine.h"

// Whether anything is drawn. Without a screen (bots, the battle and shop commands, benchmarks) the
// builders leave out what only the eye reads: decoration, pictures, captions, numbers, the parts of
// panels that only show. A part that is not built reads as an empty Ref, which everything that
// would show it allows. What the rules, the timing, the input and the random draws use is built
// the same either way.
inline bool Drawn() { return platform::Engine::Current().hasScreen; }
