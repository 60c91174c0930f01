#include "app/bots/HeadlessRun.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "platform/Preferences.h"
#include "platform/Random.h"
#include "tests/common/FrontendTest.h"
#include "tests/common/ScratchFolder.h"

namespace {

// As a new process plays it: with preferences of its own (the battle's speed toggle among them).
std::string Played(const headless::RunOptions& options, int* code = nullptr) {
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    const int status = headless::PlayRuns(options, out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    if (code) *code = status;
    return text;
}

// The last turn line and the "run over" line.
std::string Ending(const std::string& output) {
    std::size_t at = output.size();
    for (int lines = 0; lines < 3 && at > 0; ++lines) at = output.rfind('\n', at - 1);
    return at == std::string::npos ? output : output.substr(at + 1);
}

// Each case drops this many runs; four cases, a thousand drops.
constexpr int DropsPerCase = 250;

class ResumeTest : public test::FrontendTest, public ::testing::WithParamInterface<std::tuple<headless::BotKind, int>> {};

// Killed at any tick and started again on its save, a run ends as the run that was never stopped:
// the same last battle, the same team, the same count of turns and wins.
TEST_P(ResumeTest, ARunDroppedAtAnyTickEndsAsTheUnbrokenRun) {
    const auto [bot, shard] = GetParam();
    // In memory where the system has it: every save is synced, and the disk would set the pace.
    const std::filesystem::path memory = "/dev/shm";
    const std::string name = fmt::format("resume-test-{}", shard + 10 * static_cast<int>(bot));
    const std::filesystem::path folder =
        std::filesystem::is_directory(memory) ? memory / fmt::format("{}-{}", name, getpid()) : test::ScratchFolder(name);
    std::filesystem::create_directories(folder);
    const std::filesystem::path save = folder / "run.save";
    platform::Random ticks(2027 + static_cast<std::uint64_t>(shard));
    {
        headless::RunOptions options;
        options.seed = 41;
        options.bot = bot;
        options.maxTurns = 8;
        const std::string unbroken = Played(options);
        platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
        headless::Session measure(options);
        headless::RunRecord record;
        ASSERT_TRUE(measure.PlayRun(record, nullptr));
        const long length = measure.Ticks();

        options.save = save.string();
        options.dieByExit = false;
        for (int i = 0; i < DropsPerCase; ++i) {
            std::filesystem::remove(save);
            options.dieAtTick = static_cast<std::uint64_t>(ticks.Range(1, static_cast<int>(length)));
            int code = 0;
            const std::string before = Played(options, &code);
            if (code == 0) {  // the run was over by that tick (the clock ran on past the last battle)
                ASSERT_EQ(Ending(before), Ending(unbroken));
                continue;
            }
            headless::RunOptions resumed = options;
            resumed.dieAtTick = 0;
            const std::string output = Played(resumed);
            ASSERT_EQ(Ending(output), Ending(unbroken)) << "dropped at tick " << options.dieAtTick;
            ASSERT_FALSE(std::filesystem::exists(save)) << "an ended run leaves no save";
        }
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(SmartAndGreedy, ResumeTest,
                         ::testing::Combine(::testing::Values(headless::BotKind::Smart, headless::BotKind::Greedy),
                                            ::testing::Values(0, 1)),
                         [](const auto& info) {
                             const bool smart = std::get<0>(info.param) == headless::BotKind::Smart;
                             return fmt::format("{}{}", smart ? "Smart" : "Greedy", std::get<1>(info.param));
                         });

}  // namespace
