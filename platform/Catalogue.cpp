#include "platform/Catalogue.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace platform {

namespace fs = std::filesystem;

namespace {
struct AssetFile {
    std::string relative;  // below the root, '/' separated
    fs::path path;
};

std::vector<AssetFile> FindAssetFiles(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) throw ContentError(fmt::format("{}: content folder not found", root.generic_string()));
    std::vector<AssetFile> files;
    try {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // A broken link still counts, so that it is reported rather than skipped.
            if (entry.path().extension() != ".json" || entry.is_directory(error)) continue;
            files.push_back({entry.path().lexically_relative(root).generic_string(), entry.path()});
        }
    } catch (const fs::filesystem_error& e) {
        throw ContentError(fmt::format("{}: cannot list content: {}", root.generic_string(), e.what()));
    }
    std::sort(files.begin(), files.end(), [](const AssetFile& a, const AssetFile& b) { return a.relative < b.relative; });
    return files;
}

// Where the parser is in the document, so that a duplicate key or a failure inside a value can
// name its field.
class ParsePosition {
public:
    // The parser's callback: refuses a key that its object already has.
    bool Step(nlohmann::json::parse_event_t event, const nlohmann::json& parsed, const std::string& shown) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start: frames_.push_back({}); break;
            case Event::array_start:
                frames_.emplace_back();
                frames_.back().array = true;
                break;
            case Event::key: {
                Frame& frame = frames_.back();
                frame.key = parsed.get<std::string>();
                if (!frame.keys.insert(frame.key).second)
                    throw ContentError(fmt::format("{}: {}: duplicate key", shown, Path()));
                break;
            }
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                Completed();
                break;
            case Event::value: Completed(); break;
        }
        return true;
    }

    // "skills[1].count"; "" at the top.
    std::string Path() const {
        std::string path;
        for (const Frame& frame : frames_) {
            if (frame.array) {
                path += fmt::format("[{}]", frame.index);
            } else if (!frame.key.empty()) {
                if (!path.empty()) path += '.';
                path += frame.key;
            }
        }
        return path;
    }

private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;  // of the element being read
        std::string key;        // of the field being read
        std::set<std::string> keys;
    };

    void Completed() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }

    std::vector<Frame> frames_;
};

// In blocks: a stream copied character by character was a quarter of loading the content in the
// browser build.
std::string ReadText(const fs::path& path, const std::string& shown) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(fmt::format("{}: cannot read the file", shown));
    std::string text;
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw ContentError(fmt::format("{}: cannot read the file", shown));
    return text;
}

nlohmann::json ParseDocument(const std::string& text, const std::string& shown) {
    ParsePosition position;
    try {
        return nlohmann::json::parse(text, [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            return position.Step(event, parsed, shown);
        });
    } catch (const nlohmann::json::exception& e) {
        // Every failure of the parser, a number beyond double range too, is the file's fault.
        std::string what = e.what();
        if (const auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos)
            what.erase(0, end + 2);
        const std::string at = position.Path();
        if (at.empty()) throw ContentError(fmt::format("{}: invalid JSON: {}", shown, what));
        throw ContentError(fmt::format("{}: {}: invalid JSON: {}", shown, at, what));
    }
}

bool InFolder(std::string_view folder, std::string_view wanted) {
    while (!wanted.empty() && wanted.back() == '/') wanted.remove_suffix(1);
    if (wanted.empty() || folder == wanted) return true;
    return folder.size() > wanted.size() && folder.starts_with(wanted) && folder[wanted.size()] == '/';
}
}  // namespace

void Catalogue::AddKind(std::string name, Kind kind) {
    if (kinds_.contains(name)) throw std::logic_error(fmt::format("asset kind \"{}\" is registered twice", name));
    kinds_.emplace(std::move(name), std::move(kind));
}

void Catalogue::Load(const fs::path& root) {
    Clear();
    try {
        std::vector<SourceFile> sources;
        for (const AssetFile& file : FindAssetFiles(root)) {
            const std::string shown = file.path.generic_string();
            sources.push_back({file.relative, shown, ReadText(file.path, shown)});
        }
        LoadFrom(sources);
    } catch (...) {
        Clear();  // half-read content is never served
        throw;
    }
}

void Catalogue::Load(const std::vector<SourceFile>& files) {
    Clear();
    try {
        std::vector<SourceFile> sorted = files;
        std::sort(sorted.begin(), sorted.end(), [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
        LoadFrom(sorted);
    } catch (...) {
        Clear();  // half-read content is never served
        throw;
    }
}

void Catalogue::Clear() {
    byRecord_.clear();
    byId_.clear();
    assets_.clear();
}

void Catalogue::LoadFrom(const std::vector<SourceFile>& files) {
    // Phase 1: every record exists before any is parsed, so references can point anywhere.
    std::vector<nlohmann::json> documents;
    for (const SourceFile& file : files) {
        const std::string& shown = file.shown;
        documents.push_back(ParseDocument(file.text, shown));
        const JsonReader reader(documents.back(), shown);
        const std::string kindName = reader.String("asset");
        const auto kind = kinds_.find(kindName);
        if (kind == kinds_.end()) {
            std::vector<std::string_view> known;
            for (const auto& [name, unused] : kinds_) known.push_back(name);
            reader.Fail("asset", fmt::format("unknown asset kind \"{}\" (known kinds: {})", kindName, fmt::join(known, ", ")));
        }
        const fs::path relative(file.relative);
        std::string id = relative.stem().string();
        if (const Asset* other = FindAsset(id)) {
            throw ContentError(fmt::format("{}: duplicate asset id \"{}\", also used by {}", shown, id, other->file));
        }
        byId_.emplace(id, assets_.size());
        assets_.push_back(Asset{std::move(id), relative.parent_path().generic_string(), shown, kindName,
                                kind->second.type, kind->second.create()});
        byRecord_.emplace(assets_.back().record.get(), assets_.size() - 1);
    }

    // Phase 2: fill the records.
    for (std::size_t i = 0; i < assets_.size(); ++i) {
        Asset& asset = assets_[i];
        JsonReader reader(documents[i], asset.file, this);
        try {
            reader.String("asset");  // read in phase 1; a known field of every kind
            kinds_.at(asset.kind).parse(asset.record.get(), reader);
            reader.RejectUnknownFields();
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            throw ContentError(fmt::format("{}: {}", asset.file, e.what()));
        }
    }
}

std::vector<void*> Catalogue::RecordsOf(std::type_index type, std::string_view folderPath) const {
    std::vector<void*> records;
    for (const Asset& asset : assets_) {
        if (asset.type == type && InFolder(asset.folder, folderPath)) records.push_back(asset.record.get());
    }
    return records;
}

const Catalogue::Asset* Catalogue::FindAsset(std::string_view id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &assets_[found->second];
}

const Catalogue::Asset* Catalogue::FindAsset(const void* record) const {
    const auto found = byRecord_.find(record);
    return found == byRecord_.end() ? nullptr : &assets_[found->second];
}

std::string Catalogue::IdOf(const void* record) const {
    const Asset* asset = FindAsset(record);
    return asset ? asset->id : std::string();
}

std::string Catalogue::FolderOf(const void* record) const {
    const Asset* asset = FindAsset(record);
    return asset ? asset->folder : std::string();
}

void* Catalogue::ResolveReference(const JsonReader& reference, const std::string& id, std::type_index type) const {
    const Asset* asset = FindAsset(id);
    if (!asset) reference.Fail(fmt::format("no asset with id \"{}\"", id));
    if (asset->type != type) {
        reference.Fail(fmt::format("\"{}\" is a {} ({}), expected {}", id, asset->kind, asset->file, KindsOf(type)));
    }
    return asset->record.get();
}

std::string Catalogue::KindsOf(std::type_index type) const {
    std::vector<std::string_view> names;
    for (const auto& [name, kind] : kinds_) {
        if (kind.type == type) names.push_back(name);
    }
    return names.empty() ? std::string("an asset of an unregistered type") : fmt::format("{}", fmt::join(names, " or "));
}

}  // namespace platform
