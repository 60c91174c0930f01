#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform {

// Broken content: the message names the file, the field path and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One allowed name of an enumeration as content writes it.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

class Catalogue;

// The inclusive range a ranged read accepts.
template <class T>
struct Bounds {
    T min;
    T max;
};

// Typed reads of the fields of one JSON value. Every failure throws ContentError with the file and a
// field path such as "skills[1].trigger". A reader remembers every field name it was asked about, so
// that RejectUnknownFields can refuse a misspelt one; names starting with "_" are authors' notes.
// A reader points into its document and is valid only while that document lives.
class JsonReader {
public:
    // catalogue resolves asset references; without one, Ref and OptionalRef fail.
    JsonReader(const nlohmann::json& value, std::string file, const Catalogue* catalogue = nullptr);

    // Present and not null.
    bool Has(std::string_view name) const;

    int Int(std::string_view name) const;
    int Int(std::string_view name, int fallback) const;
    float Float(std::string_view name) const;
    float Float(std::string_view name, float fallback) const;
    bool Bool(std::string_view name) const;
    bool Bool(std::string_view name, bool fallback) const;
    std::string String(std::string_view name) const;
    std::string String(std::string_view name, std::string fallback) const;
    // As above, and a value outside the bounds is an error.
    int Int(std::string_view name, Bounds<int> bounds) const;
    int Int(std::string_view name, int fallback, Bounds<int> bounds) const;
    float Float(std::string_view name, float fallback, Bounds<float> bounds) const;
    // As above, and a text longer than maxBytes (in UTF-8) is an error.
    std::string String(std::string_view name, std::size_t maxBytes) const;
    std::string String(std::string_view name, std::string fallback, std::size_t maxBytes) const;

    // names: any range of EnumName<E>, e.g. a constexpr std::array.
    template <class Names>
    auto Enum(std::string_view name, const Names& names) const {
        return Required(name).AsEnum(names);
    }
    template <class Names, class E>
    E Enum(std::string_view name, const Names& names, E fallback) const {
        const auto field = Present(name);
        return field ? field->AsEnum(names) : fallback;
    }

    JsonReader Object(std::string_view name) const;
    std::vector<JsonReader> Array(std::string_view name) const;

    // The one shared record of the asset whose id the field holds. Unknown ids, assets of another
    // type and null are errors.
    template <class T>
    T* Ref(std::string_view name) const {
        return static_cast<T*>(Resolve(name, typeid(T), false));
    }
    // As Ref, but a missing field or null gives nullptr.
    template <class T>
    T* OptionalRef(std::string_view name) const {
        return static_cast<T*>(Resolve(name, typeid(T), true));
    }

    // The value itself, for array elements that are not objects.
    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
    template <class Names>
    auto AsEnum(const Names& names) const {
        if (value_->is_string()) {
            const auto& text = value_->template get_ref<const std::string&>();
            for (const auto& entry : names)
                if (entry.name == text) return entry.value;
        }
        std::vector<std::string_view> allowed;
        for (const auto& entry : names) allowed.push_back(entry.name);
        RefuseName(allowed);
    }

    // For checks of the parse functions' own: throws ContentError at this value or at one of its fields.
    [[noreturn]] void Fail(std::string_view problem) const;
    [[noreturn]] void Fail(std::string_view name, std::string_view problem) const;

    const std::string& File() const;
    const std::string& Path() const { return path_; }

    // Fails at the first field of this value, or of an object below it that a read looked into, whose
    // name no read asked for; the message names the nearest name that was asked for.
    void RejectUnknownFields() const;

private:
    // What every reader of one document shares: the file, the catalogue and the names asked for.
    struct Document;

    JsonReader(const nlohmann::json& value, std::string path, std::shared_ptr<Document> document);

    // The field's value, or nullptr when it is absent. Fails when this value is not an object.
    const nlohmann::json* Find(std::string_view name) const;
    JsonReader Required(std::string_view name) const;
    // The field when it is present and not null, as Has tells; nullptr or nothing otherwise.
    const nlohmann::json* FindPresent(std::string_view name) const;
    std::optional<JsonReader> Present(std::string_view name) const;
    JsonReader Child(const nlohmann::json& value, std::string path) const;
    std::string FieldPath(std::string_view name) const;
    std::string ElementPath(std::size_t index) const;
    [[noreturn]] void RefuseName(const std::vector<std::string_view>& allowed) const;
    [[noreturn]] void Expected(std::string_view what) const;
    void* Resolve(std::string_view name, std::type_index type, bool optional) const;
    std::string ShortEnough(std::string text, std::size_t maxBytes) const;
    template <class T>
    T InBounds(T value, Bounds<T> bounds) const;

    const nlohmann::json* value_;
    std::string path_;
    std::shared_ptr<Document> document_;
    // This object's entry among the names asked for, once a read has asked for one.
    mutable std::vector<std::string>* asked_ = nullptr;
};

}  // namespace platform
