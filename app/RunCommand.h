#pragma once

#include "app/Command.h"
#include "app/bots/HeadlessRun.h"

// Plays headless runs as `tavrinel --headless` does: errors to stderr, fresh in-memory preferences,
// analytics to the user's data folder, the content of `app`, the runs printed to stdout. Also what
// `tavrinel` without a display plays (one run). Returns the exit code.
int PlayHeadlessRuns(const AppOptions& app, const headless::RunOptions& run);
