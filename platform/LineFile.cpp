/*
 * Appends lines to a file through a POSIX descriptor, which the first Append opens and the
 * destructor closes. A line and its newline go out from one buffer; if writing stops partway, the
 * file is cut back to its earlier length and Fail records it. Later Append calls still try to
 * write.
 */
#include "platform/LineFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {
std::size_t failedFiles = 0;

int OpenForAppending(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

// Writes everything or says why not.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        // A signal interrupted the call before any byte was written, so the same text is tried
        // again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A zero return sets no errno, and Append builds its message from errno.
            if (written == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
}  // namespace

LineFile::~LineFile() {
    if (fd_ >= 0) ::close(fd_);
}

void LineFile::Append(std::string_view line) {
    if (fd_ < 0) {
        fd_ = OpenForAppending(path_);
        if (fd_ < 0) return Fail(std::strerror(errno));
    }
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    std::string text(line);
    text += '\n';
    if (WriteAll(fd_, text)) return;
    // Taken before ftruncate, which may overwrite errno.
    const std::string why = std::strerror(errno);
    // Takes back what part of the line went in; a file that cannot be cut (a device) has nothing to keep.
    if (end >= 0) (void)::ftruncate(fd_, end);
    Fail(why);
}

void LineFile::Fail(const std::string& why) {
    // Counts and reports a file once, however many lines it loses.
    if (failed_) return;
    failed_ = true;
    ++failedFiles;
    std::fprintf(stderr, "tavrinel: cannot write to \"%s\": %s; lines that cannot be written are lost\n",
                 path_.c_str(), why.c_str());
}

bool LineFile::CanAppend(const std::filesystem::path& path, std::string& why) {
    // A folder that cannot be made shows up as the failure to open below.
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    const int fd = OpenForAppending(path);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

std::size_t LineFile::FailedFiles() { return failedFiles; }

}  // namespace platform
