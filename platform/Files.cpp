#include "platform/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::files {

namespace fs = std::filesystem;

namespace {
std::string SystemError(std::string_view what, const fs::path& path) {
    return fmt::format("{} \"{}\": {}", what, path.string(), std::strerror(errno));
}

// Writes the whole text into a new file and syncs it to the disk; an error message, or nothing. A file
// it created and could not fill is removed; whatever stood in its way is left alone.
std::optional<std::string> WriteSynced(const fs::path& path, const std::string& text) {
    Descriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.Get() < 0) return SystemError("cannot create", path);
    const auto failed = [&](std::string_view what) {
        std::string message = SystemError(what, path);
        out.Close();
        std::error_code ignored;
        fs::remove(path, ignored);
        return message;
    };
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(out.Get(), text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return failed("cannot write");
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(out.Get()) != 0) return failed("cannot sync");
    if (!out.Close()) return failed("cannot write");
    return std::nullopt;
}
}  // namespace

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::optional<std::string> ReplaceAtomically(const fs::path& file, const std::string& text) {
    // Two processes never write into one temporary file.
    fs::path temporary = file;
    temporary += fmt::format(".{}.tmp", ::getpid());
    if (const auto problem = WriteSynced(temporary, text)) return problem;
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        const std::string why = error.message();
        fs::remove(temporary, error);
        return why;
    }
    // The rename itself lasts only once the folder is synced too.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0 && ::fsync(directory.Get()) != 0) return SystemError("cannot sync", folder);
    return std::nullopt;
}

fs::path FreeAsideName(const fs::path& file, const std::string& suffix) {
    const std::string base = file.string() + suffix;
    fs::path candidate = base;
    std::error_code error;
    for (int number = 2; number < 1000 && fs::exists(candidate, error); ++number) {
        candidate = base + "." + std::to_string(number);
    }
    return candidate;
}

}  // namespace platform::files
