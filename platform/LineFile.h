#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A file that only ever gains whole lines (a log, the analytics events). A line that cannot be written
// whole is taken back, so that the file never holds half a line and the next line is not glued onto
// one; the first failure of each file is reported on stderr.
class LineFile {
public:
    explicit LineFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Appends `line` and a newline, opening (and creating) the file on the first line.
    void Append(std::string_view line);
    bool Failed() const { return failed_; }

    // Whether `path` can be opened for appending (it is then created, and its folders); why not, when
    // it cannot.
    static bool CanAppend(const std::filesystem::path& path, std::string& why);
    // Files of this process whose writing failed at least once.
    static std::size_t FailedFiles();

private:
    void Fail(const std::string& why);

    std::filesystem::path path_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace platform
