/*
 * Keeps the saved run in one file and holds the process-wide store. Write gives the current file a
 * second name, then has files::ReplaceAtomically put the new text in place; Remove clears both
 * names. Directory, link, remove and rename errors go to error codes, and a failed replacement or
 * move aside is logged.
 */
#include "platform/SaveStore.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/CurrentService.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
using CurrentSaveStore = CurrentService<SaveStore, NoSaveStore>;

fs::path Previous(const fs::path& file) {
    fs::path previous = file;
    previous += ".previous";
    return previous;
}
}  // namespace

SaveStore& SaveStore::Current() { return CurrentSaveStore::Get(); }

void SaveStore::SetCurrent(std::shared_ptr<SaveStore> store) { CurrentSaveStore::Set(std::move(store)); }

std::optional<std::string> FileSaveStore::Read() const { return files::ReadWhole(file_); }

void FileSaveStore::Write(const std::string& text) {
    std::error_code error;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
    // The good copy keeps a second name, so it outlives its replacement's rename.
    const fs::path previous = Previous(file_);
    // A hard link cannot be made over an existing name, so the older copy goes first. On a first
    // write there is nothing to link, and a failed link does not stop the write.
    fs::remove(previous, error);
    if (fs::exists(file_, error)) fs::create_hard_link(file_, previous, error);
    if (const auto problem = files::ReplaceAtomically(file_, text))
        Debug::LogError(fmt::format("The run could not be saved to \"{}\": {}", file_.string(), *problem));
}

void FileSaveStore::Remove() {
    std::error_code error;
    fs::remove(file_, error);
    fs::remove(Previous(file_), error);
}

std::string FileSaveStore::KeepAside() {
    const fs::path aside = files::FreeAsideName(file_, ".unreadable");
    std::error_code error;
    fs::rename(file_, aside, error);
    // After a failed rename the save is still under its own name, so that path is returned.
    if (error) {
        Debug::LogError(fmt::format("The unreadable save \"{}\" could not be kept aside: {}", file_.string(), error.message()));
        return file_.string();
    }
    return aside.string();
}

}  // namespace platform
