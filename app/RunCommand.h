#pragma once

#include "app/Command.h"
#include "app/bots/HeadlessRun.h"

#include <string>

// What every headless command sets up: exceptions to stderr, fresh in-memory preferences, analytics
// into `analyticsFile` (nowhere when it is empty) and the content of `app`. False, with the message
// printed, when the content is broken.
bool PrepareHeadless(const AppOptions& app, const std::string& analyticsFile);

// Plays headless runs as `tavrinel --headless` does, the runs printed to stdout. Also what `tavrinel`
// without a display plays (one run). Returns the exit code.
int PlayHeadlessRuns(const AppOptions& app, const headless::RunOptions& run, const std::string& analyticsFile = {});
