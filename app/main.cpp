#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Command.h"
#include "model/Content.h"
#include "platform/LineFile.h"
#include "platform/Routine.h"
#ifdef TAVRINEL_BUILT_IN_CONTENT
#include "app/BuiltInContent.h"
#endif

// The list is created on first use, so setups can be added during static initialisation in any
// order.
std::vector<CommandSetup>& RegisteredCommands() {
    static std::vector<CommandSetup> commands;
    return commands;
}

int WithLateFailures(int code) {
    // A log or analytics file that lost lines was reported as it happened; the command did not do all it was asked.
    if (code == 0 && platform::LineFile::FailedFiles() > 0) code = 1;
    const std::size_t faults = platform::Scheduler::UncaughtErrors();
    if (faults == 0) return code;
    std::fprintf(stderr, "tavrinel: %zu uncaught %s in routines (the lines starting \"%s\")\n", faults,
                 faults == 1 ? "error" : "errors", std::string(platform::Scheduler::UncaughtErrorPrefix).c_str());
    return code != 0 ? code : ExitStatus::RoutineFault;
}

void LoadContent(const AppOptions& app) {
#ifdef TAVRINEL_BUILT_IN_CONTENT
    Content::Load(BuiltInContent(), app.content);
#else
    Content::Load(app.content);
#endif
}

#ifndef TAVRINEL_BUILT_IN_CONTENT
namespace {
// Installed games keep their content beside the binary; a build tree uses the source folder.
std::string DefaultContentFolder(const char* argv0) {
    namespace fs = std::filesystem;
    // With an error code, a path that cannot be resolved falls through to TAVRINEL_CONTENT_DIR
    // instead of throwing.
    std::error_code ec;
    const fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        for (const fs::path& candidate : {exe.parent_path() / "content", exe.parent_path() / "../share/tavrinel/content"})
            if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    return TAVRINEL_CONTENT_DIR;
}
}  // namespace
#endif

int main(int argc, char** argv) {
    CLI::App app{"Tavrinel, an auto-battler in a fantasy tavern"};
    AppOptions options;
#ifdef TAVRINEL_BUILT_IN_CONTENT
    options.content = TAVRINEL_CONTENT_DIR;  // the folder it was made from
#else
    options.content = DefaultContentFolder(argv[0]);
    app.add_option("--content", options.content, "folder of the game's content")->check(CLI::ExistingDirectory);
#endif
    app.add_option("--frame-rate", options.pace.frameRate, "frames per second the play is stepped at")
        ->check(CLI::Range(1, FlagRange::MaxFrameRate))
        ->capture_default_str();
    app.add_option("--frame-jitter", options.pace.frameJitter,
                   "percent each frame's time may be longer or shorter than the rate's, drawn at random")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    app.add_option("--speed", options.pace.speed, "the battle's speed toggle (battle and the bots: fast by default)")
        ->check(CLI::IsMember({"normal", "fast"}));
    // Every command takes the options above after its name too (`tavrinel shop --content DIR`).
    app.fallthrough();
    for (auto& setup : RegisteredCommands()) setup(app, options);
    int code = 0;
    try {
        app.parse(argc, argv);
        code = options.exitCode;
    } catch (const CLI::ParseError& error) {
        code = app.exit(error);
    }
    return WithLateFailures(code);
}
