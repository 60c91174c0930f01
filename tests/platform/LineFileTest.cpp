#include "platform/LineFile.h"

#include "tests/platform/TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A disk that fills in the middle of a line: the part that went in is taken back, so when there is
// room again the next line starts a line of its own instead of being glued onto half of one.
TEST(LineFileTest, ALineThatCannotBeWrittenWholeIsTakenBack) {
    testing::TempDirectory temp;
    const fs::path file = temp.Path() / "events.jsonl";
    const std::string line(29, 'x');  // 30 bytes with its newline
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file size limit stands in for a full disk: writes past it stop short.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LineFile out(file);
        for (int i = 0; i < 5; ++i) out.Append(line);  // the fourth stops at byte 100, the fifth finds no room
        const bool failed = out.Failed();
        limit.rlim_cur = RLIM_INFINITY;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        out.Append("last");
        ::_exit(failed && LineFile::FailedFiles() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure was not noted once";
    EXPECT_EQ(testing::ReadFile(file), line + "\n" + line + "\n" + line + "\n" + "last\n");
}

TEST(LineFileTest, WhatCannotBeAppendedToIsToldBeforeAnyLine) {
    testing::TempDirectory temp;
    const struct {
        fs::path path;
        bool appendable;
    } cases[] = {{temp.Path() / "new.log", true},
                 {temp.Path(), false},                         // a folder
                 {temp.Path() / "new" / "x.log", true},      // its folder is made
                 {"/proc/nowhere/x.log", false},              // a folder that cannot be made
                 {"/dev/full", true}};                         // opens; its writes fail, reported then
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(LineFile::CanAppend(c.path, why), c.appendable) << c.path;
        EXPECT_EQ(why.empty(), c.appendable) << c.path;
    }
    LineFile full("/dev/full");
    full.Append("lost");
    EXPECT_TRUE(full.Failed());
}

}  // namespace
}  // namespace platform
