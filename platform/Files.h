#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace platform::files {

// An open file descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and says whether the close succeeded (a delayed write error shows here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};


// The whole content of a regular file; nothing when there is none or it cannot be read.
std::optional<std::string> ReadWhole(const std::filesystem::path& file);

// Replaces `file` with `text` whole or not at all: written beside it under a name of this process,
// synced to the disk, renamed over it, and the folder synced, so a crash, a kill or a power cut
// leaves either the old file or the new one. An error message, or nothing.
std::optional<std::string> ReplaceAtomically(const std::filesystem::path& file, const std::string& text);

// "x<suffix>", then "x<suffix>.2", "x<suffix>.3", ... the first name not taken, so an older copy
// kept aside survives.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, const std::string& suffix);

}  // namespace platform::files
