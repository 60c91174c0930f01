#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

// A temporary folder of this test process's own, so test runs side by side (two worktrees, a
// repeated run) never write over each other's files.
inline std::filesystem::path ScratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

}  // namespace test
