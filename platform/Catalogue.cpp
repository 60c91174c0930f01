/*
 * Reads a tree of JSON asset files into typed records that can be found by id, by type and folder,
 * or by record address. AddKind registers the kinds a load can create; both Load overloads empty
 * the catalogue, put the files in path order and pass them to LoadFrom. Its first pass parses each
 * text and creates a record, its second fills the records, so references resolve in any direction.
 * The two lookup maps hold indices into assets_, so the three must change together. A failed load
 * throws and leaves the catalogue empty.
 */
#include "platform/Catalogue.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <utility>

#include "platform/TextFile.h"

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
    // Directory iteration has no fixed order; sorting makes the asset order, and which of two
    // clashing files is reported, the same everywhere.
    std::sort(files.begin(), files.end(), [](const AssetFile& a, const AssetFile& b) { return a.relative < b.relative; });
    return files;
}

// Builds the document as the parser reads it and keeps where it is, so that a duplicate key or a
// failure inside a value can name its field. Refusing a key that its object already has needs no
// list of the keys read: the object's own map says so when the key goes in.
class DocumentBuilder {
public:
    using json = nlohmann::json;

    DocumentBuilder(json& root, const std::string& shown) : root_(root), shown_(shown) {}

    // Handlers return true, which tells the parser to go on; the builder stops a parse only by
    // throwing.
    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(json::number_integer_t value) { return Value(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Value(value); }
    bool number_float(json::number_float_t value, const std::string&) { return Value(value); }
    bool string(std::string& value) { return Value(value); }
    // JSON text has no binary values, but the parser's interface demands this handler.
    bool binary(json::binary_t& value) { return Value(std::move(value)); }

    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        Frame& frame = frames_.back();
        // The field goes in as null at once and Value or Open fills it through field_. The key
        // pointer refers to the map's own copy, because the parser reuses its buffer for name; a
        // duplicate may point to name, since the throw builds its path right away.
        const auto [field, added] = frame.value->get_ref<json::object_t&>().try_emplace(name);
        frame.key = added ? &field->first : &name;
        if (!added) throw ContentError(fmt::format("{}: {}: duplicate key", shown_, Path()));
        field_ = &field->second;
        return true;
    }

    // The parser's own failures are thrown as it would throw them.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

    // "skills[1].count"; "" at the top.
    std::string Path() const {
        std::string path;
        // While "count" of the second skill is read, the frames are the root (key "skills"), the
        // array (index 1) and the object (key "count"), which gives "skills[1].count".
        for (const Frame& frame : frames_) {
            if (frame.value->is_array()) {
                path += fmt::format("[{}]", frame.index);
            } else if (frame.key && !frame.key->empty()) {
                if (!path.empty()) path += '.';
                path += *frame.key;
            }
        }
        return path;
    }

private:
    // The value pointers stay valid because only the innermost open container grows: an array gets
    // no new element, and so no reallocation, while one of its elements is still open.
    struct Frame {
        json* value;                      // the open object or array
        std::size_t index = 0;            // of the element being read
        const std::string* key = nullptr;  // of the field being read
    };

    // Where the next value goes: the root, the end of the open array, or the field just named.
    json& Place(json&& value) {
        if (frames_.empty()) return root_ = std::move(value);
        Frame& frame = frames_.back();
        if (frame.value->is_array()) return frame.value->get_ref<json::array_t&>().emplace_back(std::move(value));
        // A nested object leaves field_ pointing at its own last field; that does no harm, as the
        // outer object's next value comes after a key that sets it again.
        return *field_ = std::move(value);
    }

    bool Value(json&& value) {
        Place(std::move(value));
        Completed();
        return true;
    }

    bool Open(json::value_t type) {
        // Place runs before the push, so the new container lands in its parent and only then
        // becomes the innermost frame.
        frames_.push_back({&Place(json(type))});
        return true;
    }

    bool Close() {
        // Popping first makes Completed count the closed container as one finished element of its
        // parent.
        frames_.pop_back();
        Completed();
        return true;
    }

    void Completed() {
        if (!frames_.empty() && frames_.back().value->is_array()) ++frames_.back().index;
    }

    json& root_;
    const std::string& shown_;
    std::vector<Frame> frames_;
    json* field_ = nullptr;
};

std::string ReadText(const fs::path& path, const std::string& shown) {
    TextFile file = ReadTextFile(path);
    if (!file.problem.empty()) throw ContentError(fmt::format("{}: {}", shown, file.problem));
    return std::move(file.text);
}

nlohmann::json ParseDocument(const std::string& text, const std::string& shown) {
    nlohmann::json document;
    DocumentBuilder builder(document, shown);
    try {
        nlohmann::json::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& e) {
        // Every failure of the parser, a number beyond double range too, is the file's fault.
        std::string what = e.what();
        // Drops the library's tag, so "[json.exception.parse_error.101] parse error" becomes
        // "parse error".
        if (const auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos)
            what.erase(0, end + 2);
        // The throw left the frames as they were, so the path still names the place of the
        // failure. A ContentError for a duplicate key does not come through here; it already has
        // its path.
        const std::string at = builder.Path();
        if (at.empty()) throw ContentError(fmt::format("{}: invalid JSON: {}", shown, what));
        throw ContentError(fmt::format("{}: {}: invalid JSON: {}", shown, at, what));
    }
    return document;
}

bool InFolder(std::string_view folder, std::string_view wanted) {
    while (!wanted.empty() && wanted.back() == '/') wanted.remove_suffix(1);
    // Matches whole folder names: "units" accepts "units" and "units/elite" but not "units2". An
    // empty wanted folder accepts everything.
    if (wanted.empty() || folder == wanted) return true;
    return folder.size() > wanted.size() && folder.starts_with(wanted) && folder[wanted.size()] == '/';
}
}  // namespace

void Catalogue::AddKind(std::string name, Kind kind) {
    // A std::logic_error rather than a ContentError: the mistake is in the program's registration,
    // not in a content file.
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
        // Clear has already raised the number once; raising it again sets the finished load apart
        // from the time when records were still being filled.
        ++generation_;
    } catch (...) {
        Clear();  // half-read content is never served
        throw;
    }
}

void Catalogue::Load(std::vector<SourceFile> files) {
    Clear();
    try {
        // The same order as a folder load gives, whatever order the caller passed.
        std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
        LoadFrom(files);
        ++generation_;
    } catch (...) {
        Clear();  // half-read content is never served
        throw;
    }
}

void Catalogue::Clear() {
    ++generation_;
    byRecord_.clear();
    byId_.clear();
    assets_.clear();
}

// Expects an empty catalogue. A throw leaves it partly filled, and the calling Load clears it.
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
        // The id is the file name without folder or extension: "units/mage.json" has id "mage" and
        // folder "units". Ids must therefore be unique across all folders.
        std::string id = relative.stem().string();
        if (const Asset* other = FindAsset(id)) {
            throw ContentError(fmt::format("{}: duplicate asset id \"{}\", also used by {}", shown, id, other->file));
        }
        // The size before the push is the new asset's index. Indices outlast the vector's growth,
        // which pointers to its elements would not. The id is copied here because the next
        // statement moves it.
        byId_.emplace(id, assets_.size());
        assets_.push_back(Asset{std::move(id), relative.parent_path().generic_string(), shown, kindName,
                                kind->second.type, kind->second.create()});
        byRecord_.emplace(assets_.back().record.get(), assets_.size() - 1);
    }

    // Phase 2: fill the records.
    for (std::size_t i = 0; i < assets_.size(); ++i) {
        // Each file added one document and one asset or ended the load, so index i means the same
        // file in both vectors.
        Asset& asset = assets_[i];
        JsonReader reader(documents[i], asset.file, this);
        try {
            reader.String("asset");  // read in phase 1; a known field of every kind
            // The reader gets the catalogue to resolve references. A referenced record from a
            // later file is not filled yet, so a parser can keep its address but not rely on its
            // contents.
            kinds_.at(asset.kind).parse(asset.record.get(), reader);
            reader.RejectUnknownFields();
        } catch (const ContentError&) {
            // Passes on unchanged; other exceptions get the file's name in front below.
            throw;
        } catch (const std::exception& e) {
            throw ContentError(fmt::format("{}: {}", asset.file, e.what()));
        }
    }
}

std::vector<void*> Catalogue::RecordsOf(std::type_index type, std::string_view folderPath) const {
    std::vector<void*> records;
    // Records come out in the path order of their files, as assets_ was filled.
    for (const Asset& asset : assets_) {
        if (asset.type == type && InFolder(asset.folder, folderPath)) records.push_back(asset.record.get());
    }
    return records;
}

const Catalogue::Asset* Catalogue::FindAsset(std::string_view id) const {
    const auto found = byId_.find(id);
    // The pointer goes into assets_ and is good only until the catalogue is next loaded or
    // cleared.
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
    // An asset directly under the root also has an empty folder, so an empty result does not prove
    // the record unknown.
    return asset ? asset->folder : std::string();
}

void* Catalogue::ResolveReference(const JsonReader& reference, const std::string& id, std::type_index type) const {
    const Asset* asset = FindAsset(id);
    if (!asset) reference.Fail(fmt::format("no asset with id \"{}\"", id));
    // The result is an untyped pointer, so this check is what makes the cast back to the wanted
    // type valid. Types must match exactly; a record of a derived type is refused.
    if (asset->type != type) {
        reference.Fail(fmt::format("\"{}\" is a {} ({}), expected {}", id, asset->kind, asset->file, KindsOf(type)));
    }
    return asset->record.get();
}

std::string Catalogue::KindsOf(std::type_index type) const {
    std::vector<std::string_view> names;
    // Several kinds may share one record type; the message then joins their names with "or".
    for (const auto& [name, kind] : kinds_) {
        if (kind.type == type) names.push_back(name);
    }
    return names.empty() ? std::string("an asset of an unregistered type") : fmt::format("{}", fmt::join(names, " or "));
}

}  // namespace platform
