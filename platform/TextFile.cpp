#include "platform/TextFile.h"

#include <fmt/format.h>

#include <fstream>

namespace platform {

TextFile ReadTextFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return {{}, "cannot read the file: it does not exist"};
    if (!fs::is_regular_file(status)) return {{}, "cannot read the file: it is not a regular file"};
    const std::uintmax_t size = fs::file_size(path, error);
    const std::string tooLarge = fmt::format("cannot read the file: it is larger than the {} bytes allowed", maxBytes);
    if (!error && size > maxBytes) return {{}, tooLarge};

    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "cannot read the file"};
    // In blocks: a stream copied character by character was a quarter of loading the content in the
    // browser build. The cap holds even for a file that grows while it is read.
    TextFile file;
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        file.text.append(block, static_cast<std::size_t>(in.gcount()));
        if (file.text.size() > maxBytes) return {{}, tooLarge};
    }
    if (in.bad()) return {{}, "cannot read the file"};
    return file;
}

}  // namespace platform
