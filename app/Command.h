#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

// Options every command shares, filled by the command line before any command runs.
struct AppOptions {
    std::string content;  // root folder of the game's content
    int exitCode = 0;     // what a command's callback wants the process to return
};

// Each command lives in its own file and registers itself here at start-up:
//   static CommandRegistrar registrar([](CLI::App& app, AppOptions& options) { ... });
using CommandSetup = std::function<void(CLI::App& app, AppOptions& options)>;

std::vector<CommandSetup>& RegisteredCommands();

struct CommandRegistrar {
    explicit CommandRegistrar(CommandSetup setup) { RegisteredCommands().push_back(std::move(setup)); }
};
