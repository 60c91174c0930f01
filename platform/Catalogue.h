#pragma once

#include "platform/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

// The authored assets: one JSON file per asset under a root folder. A file names its kind in the field
// "asset"; its id is the file name without ".json", unique in the whole catalogue; its folder is the path
// of its folder below the root ("" for the root itself, "Tier 2", "Tier 2/Extra").
// Records are owned here, keep their address and live as long as the catalogue.
class Catalogue {
public:
    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Assets whose "asset" field is kind become T records, filled in by parse.
    template <class T>
    void Register(std::string kind, std::function<void(T& record, JsonReader& reader)> parse) {
        AddKind(std::move(kind), Kind{typeid(T), [] { return RecordPtr(new T(), [](void* p) { delete static_cast<T*>(p); }); },
                                      [parse = std::move(parse)](void* record, JsonReader& reader) {
                                          parse(*static_cast<T*>(record), reader);
                                      }});
    }

    // One asset file's text: its path below the root ('/' separated, with ".json") and its name in messages.
    struct SourceFile {
        std::string relative;
        std::string shown;
        std::string text;
    };

    // Replaces the content with every *.json under root. Records are created before any is parsed,
    // so references may form cycles. Throws ContentError at the first problem and is then empty.
    void Load(const std::filesystem::path& root);
    // As above, from texts already read (in any order), e.g. by a fuzzer.
    void Load(std::vector<SourceFile> files);
    void Clear();

    // Every T in folderPath and its subfolders ("" for all), ordered by file path below the root, bytewise.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folderPath) const {
        std::vector<T*> records;
        for (void* record : RecordsOf(typeid(T), folderPath)) records.push_back(static_cast<T*>(record));
        return records;
    }

    // nullptr when there is no such id or it names an asset of another type.
    template <class T>
    T* Find(std::string_view id) const {
        const Asset* asset = FindAsset(id);
        return asset && asset->type == typeid(T) ? static_cast<T*>(asset->record.get()) : nullptr;
    }

    // "" for a record that is not from this catalogue.
    std::string IdOf(const void* record) const;
    std::string FolderOf(const void* record) const;

    std::size_t Size() const { return assets_.size(); }
    // Changes whenever the content does (a load, a clear), so that what is made from it can be kept.
    std::uint64_t Generation() const { return generation_; }

private:
    friend class JsonReader;

    using RecordPtr = std::unique_ptr<void, void (*)(void*)>;

    struct Kind {
        std::type_index type;
        std::function<RecordPtr()> create;
        std::function<void(void*, JsonReader&)> parse;
    };

    struct Asset {
        std::string id;
        std::string folder;
        std::string file;  // as shown in messages
        std::string kind;
        std::type_index type;
        RecordPtr record;
    };

    void AddKind(std::string name, Kind kind);
    void LoadFrom(const std::vector<SourceFile>& files);  // ordered by relative path
    std::vector<void*> RecordsOf(std::type_index type, std::string_view folderPath) const;
    const Asset* FindAsset(std::string_view id) const;
    const Asset* FindAsset(const void* record) const;
    void* ResolveReference(const JsonReader& reference, const std::string& id, std::type_index type) const;
    std::string KindsOf(std::type_index type) const;

    std::uint64_t generation_ = 0;
    std::map<std::string, Kind, std::less<>> kinds_;
    std::vector<Asset> assets_;
    std::map<std::string, std::size_t, std::less<>> byId_;
    std::unordered_map<const void*, std::size_t> byRecord_;
};

}  // namespace platform
