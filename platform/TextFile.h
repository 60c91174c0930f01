#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// What an author or a player names as a file to read whole (content, a script) must be a regular file
// of a sensible size: a FIFO would wait for ever, a device or a huge file would fill memory.
inline constexpr std::uintmax_t MaxTextFileBytes = 4 * 1024 * 1024;

struct TextFile {
    std::string text;
    std::string problem;  // empty when the file was read; otherwise why not, in plain words
};

// Reads `path` (following links) when it is a regular file of at most maxBytes.
TextFile ReadTextFile(const std::filesystem::path& path, std::uintmax_t maxBytes = MaxTextFileBytes);

}  // namespace platform
