/*
 * Reads typed fields out of a parsed JSON tree and throws a ContentError naming the file and the
 * path when a value does not fit. Each typed read finds its field through Find, converts it, and
 * checks its limits where some are given. Find also notes every name asked of an object in a
 * record that a root reader shares with all the readers made from it. RejectUnknownFields compares
 * the tree with that record, so it belongs after all the reads. Readers point into the tree and
 * the record is keyed by address, so the tree must outlive them and stay unchanged.
 */
#include "platform/JsonReader.h"

#include "platform/Catalogue.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace platform {

namespace {
// Objects and arrays return before the dump, so a large one is never written out for a message.
std::string Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        default: break;
    }
    const char* kind = value.is_boolean()          ? "boolean"
                       : value.is_string()         ? "string"
                       : value.is_number_integer() ? "integer"
                                                   : "number";
    std::string text = value.dump();
    // Keeps messages short: a dump of 50 bytes becomes its first 37 and three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return fmt::format("{} {}", kind, text);
}

// Edits between two names, ignoring case: "isperma" is one step from nothing but "isPerma".
std::size_t Distance(std::string_view a, std::string_view b) {
    // Edit distance with a single row: after step i, row[j] is the cost of turning the first i
    // characters of a into the first j of b. From "hp" to "hpMax" the last cell ends at 3, for
    // three insertions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The casts are needed because tolower is undefined for negative char values, which
            // bytes beyond ASCII can be.
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The cheapest of dropping a character of a, adding one of b, or keeping or replacing
            // the current one. The diagonal is the previous row's cell, saved before it was
            // overwritten.
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}
}  // namespace

struct JsonReader::Document {
    std::string file;
    // May be null; then everything but asset references can be read.
    const Catalogue* catalogue;
    // The names asked of each object, by its address, so two readers of one object add to the same
    // list.
    std::unordered_map<const nlohmann::json*, std::vector<std::string>> asked;
};

// Makes a root reader: its path is empty and its record is new, so names asked through another
// root are not known here.
JsonReader::JsonReader(const nlohmann::json& value, std::string file, const Catalogue* catalogue)
    : JsonReader(value, {}, std::make_shared<Document>(Document{std::move(file), catalogue, {}})) {}

JsonReader::JsonReader(const nlohmann::json& value, std::string path, std::shared_ptr<Document> document)
    : value_(&value), path_(std::move(path)), document_(std::move(document)) {}

const std::string& JsonReader::File() const { return document_->file; }

// An explicit null counts as absent. Asking also makes the name a known one for
// RejectUnknownFields.
bool JsonReader::Has(std::string_view name) const { return FindPresent(name) != nullptr; }

int JsonReader::Int(std::string_view name) const { return Required(name).AsInt(); }
// The fallback covers a missing or null field only; a value of the wrong type still fails. The
// other reads with a fallback follow the same rule.
int JsonReader::Int(std::string_view name, int fallback) const {
    const auto field = Present(name);
    return field ? field->AsInt() : fallback;
}
float JsonReader::Float(std::string_view name) const { return Required(name).AsFloat(); }
float JsonReader::Float(std::string_view name, float fallback) const {
    const auto field = Present(name);
    return field ? field->AsFloat() : fallback;
}
bool JsonReader::Bool(std::string_view name) const { return Required(name).AsBool(); }
bool JsonReader::Bool(std::string_view name, bool fallback) const {
    const auto field = Present(name);
    return field ? field->AsBool() : fallback;
}
std::string JsonReader::String(std::string_view name) const { return Required(name).AsString(); }
std::string JsonReader::String(std::string_view name, std::string fallback) const {
    const auto field = Present(name);
    return field ? field->AsString() : std::move(fallback);
}

std::string JsonReader::String(std::string_view name, std::size_t maxBytes) const {
    const JsonReader field = Required(name);
    // Called on the field's reader, not on this one, so that the error carries the field's path.
    // The bounded number reads do the same.
    return field.ShortEnough(field.AsString(), maxBytes);
}
std::string JsonReader::String(std::string_view name, std::string fallback, std::size_t maxBytes) const {
    const auto field = Present(name);
    return field ? field->ShortEnough(field->AsString(), maxBytes) : std::move(fallback);
}

std::string JsonReader::ShortEnough(std::string text, std::size_t maxBytes) const {
    // The limit counts bytes, not characters: an accented letter takes two or more in UTF-8.
    if (text.size() > maxBytes) Fail(fmt::format("a text of {} bytes, longer than the {} allowed", text.size(), maxBytes));
    return text;
}

int JsonReader::Int(std::string_view name, Bounds<int> bounds) const {
    const JsonReader field = Required(name);
    return field.InBounds(field.AsInt(), bounds);
}
int JsonReader::Int(std::string_view name, int fallback, Bounds<int> bounds) const {
    const auto field = Present(name);
    // Only a value from the file is held to the bounds; the fallback is returned unchecked.
    return field ? field->InBounds(field->AsInt(), bounds) : fallback;
}
float JsonReader::Float(std::string_view name, float fallback, Bounds<float> bounds) const {
    const auto field = Present(name);
    return field ? field->InBounds(field->AsFloat(), bounds) : fallback;
}

template <class T>
T JsonReader::InBounds(T value, Bounds<T> bounds) const {
    // Both limits are allowed values. The negated form also refuses NaN, for which every
    // comparison is false.
    if (!(value >= bounds.min && value <= bounds.max))
        Fail(fmt::format("{} is outside the range {} to {}", value_->dump(), bounds.min, bounds.max));
    return value;
}

JsonReader JsonReader::Object(std::string_view name) const {
    JsonReader child = Required(name);
    // Checked here so that the error comes at once, not at the first field read from the child.
    if (!child.value_->is_object()) child.Expected("an object");
    return child;
}

std::vector<JsonReader> JsonReader::Array(std::string_view name) const {
    const JsonReader array = Required(name);
    if (!array.value_->is_array()) array.Expected("an array");
    std::vector<JsonReader> elements;
    elements.reserve(array.value_->size());
    // Elements keep their order and get paths such as "waves[0]"; their types are left to later
    // reads.
    for (std::size_t i = 0; i < array.value_->size(); ++i) elements.push_back(Child((*array.value_)[i], array.ElementPath(i)));
    return elements;
}

int JsonReader::AsInt() const {
    if (!value_->is_number_integer()) Expected("an integer");
    // Unsigned and signed values are compared in their own 64-bit types, so nothing wraps before
    // the test. 3000000000 is stored unsigned and fails against 2147483647, while -5 takes the
    // signed branch. A value written as 5.0 is already refused above.
    const bool fits = value_->is_number_unsigned()
                          ? value_->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                          : value_->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value_->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail(fmt::format("{} does not fit a 32-bit integer", value_->dump()));
    return value_->get<int>();
}

float JsonReader::AsFloat() const {
    if (!value_->is_number()) Expected("a number");
    const auto number = value_->get<double>();
    // Tested after narrowing: 1e300 is finite as a double but not as a float. Integers are
    // accepted as numbers too.
    if (!std::isfinite(static_cast<float>(number))) Fail(fmt::format("{} does not fit a 32-bit float", value_->dump()));
    return static_cast<float>(number);
}

bool JsonReader::AsBool() const {
    if (!value_->is_boolean()) Expected("true or false");
    return value_->get<bool>();
}

std::string JsonReader::AsString() const {
    if (!value_->is_string()) Expected("a string");
    return value_->get<std::string>();
}

// Always throws, and callers rely on that: Required dereferences its pointer right after the
// check.
void JsonReader::Fail(std::string_view problem) const {
    if (path_.empty()) throw ContentError(fmt::format("{}: {}", File(), problem));
    throw ContentError(fmt::format("{}: {}: {}", File(), path_, problem));
}

void JsonReader::Fail(std::string_view name, std::string_view problem) const {
    // A missing field has no value to read, so this reader's own value stands in and only the path
    // matters: "hp" asked at "units[2]" is reported as "units[2].hp".
    Child(*value_, FieldPath(name)).Fail(problem);
}

const nlohmann::json* JsonReader::Find(std::string_view name) const {
    if (!value_->is_object()) Expected("an object");
    // The entry is created even if the field turns out to be absent, and its existence marks the
    // object as looked into. Keeping the pointer is sound because an unordered_map does not move
    // its elements when it grows.
    if (!asked_) asked_ = &document_->asked[value_];
    // A reader asks for a few dozen names at most, each once or twice: a list beats a tree here.
    if (std::find(asked_->begin(), asked_->end(), name) == asked_->end()) asked_->emplace_back(name);
    // The name is noted before the lookup, so an optional field that is absent here can still be
    // suggested for a misspelt one.
    const auto found = value_->find(name);
    return found == value_->end() ? nullptr : &*found;
}

JsonReader JsonReader::Required(std::string_view name) const {
    const nlohmann::json* field = Find(name);
    // Only absence fails here. A null passes and is refused by the conversion, which reports the
    // type it wanted.
    if (!field) Fail(name, "missing field");
    return Child(*field, FieldPath(name));
}

const nlohmann::json* JsonReader::FindPresent(std::string_view name) const {
    // Find would throw on anything but an object; returning early lets optional reads on such a
    // value give their fallback.
    if (!value_->is_object()) return nullptr;
    const nlohmann::json* field = Find(name);
    return field && !field->is_null() ? field : nullptr;
}

std::optional<JsonReader> JsonReader::Present(std::string_view name) const {
    const nlohmann::json* field = FindPresent(name);
    if (!field) return std::nullopt;
    return Child(*field, FieldPath(name));
}

JsonReader JsonReader::Child(const nlohmann::json& value, std::string path) const {
    return JsonReader(value, std::move(path), document_);
}

void JsonReader::RejectUnknownFields() const {
    if (value_->is_array()) {
        for (std::size_t i = 0; i < value_->size(); ++i)
            Child((*value_)[i], ElementPath(i)).RejectUnknownFields();
        return;
    }
    // An object that no read looked into is the value of a field already refused for its type.
    const auto asked = document_->asked.find(value_);
    if (!value_->is_object() || asked == document_->asked.end()) return;
    for (const auto& [name, field] : value_->items()) {
        // Names with a leading underscore are exempt, along with everything below them.
        if (name.starts_with('_')) continue;
        // The first unknown name ends the check with an error. If "hp" and "speed" were asked for
        // and the object holds "sped", the distances are 3 and 1, so "speed" is suggested.
        if (std::find(asked->second.begin(), asked->second.end(), name) == asked->second.end()) {
            std::string_view nearest;
            std::size_t best = std::numeric_limits<std::size_t>::max();
            for (const std::string& known : asked->second) {
                // Of names as near, the first in alphabetical order, whatever order they were asked in.
                if (const std::size_t d = Distance(name, known); d < best || (d == best && known < nearest)) {
                    best = d;
                    nearest = known;
                }
            }
            if (nearest.empty()) Fail(name, "unknown field");
            Fail(name, fmt::format("unknown field (the nearest known one is \"{}\")", nearest));
        }
        // Only objects and arrays have fields of their own to check.
        if (field.is_structured()) Child(field, FieldPath(name)).RejectUnknownFields();
    }
}

// Paths are joined by hand: formatting them was a tenth of loading the content.
std::string JsonReader::FieldPath(std::string_view name) const {
    // At the root there is nothing to join, so the path has no leading dot.
    if (path_.empty()) return std::string(name);
    std::string path;
    path.reserve(path_.size() + 1 + name.size());
    path.append(path_).append(1, '.').append(name);
    return path;
}

std::string JsonReader::ElementPath(std::size_t index) const { return path_ + '[' + std::to_string(index) + ']'; }

void JsonReader::RefuseName(const std::vector<std::string_view>& allowed) const {
    // Expected throws, so the string access below is reached only with a string.
    if (!value_->is_string()) Expected(fmt::format("a name (one of: {})", fmt::join(allowed, ", ")));
    Fail(fmt::format("unknown name \"{}\" (expected one of: {})", value_->get_ref<const std::string&>(), fmt::join(allowed, ", ")));
}

void JsonReader::Expected(std::string_view what) const { Fail(fmt::format("expected {}, got {}", what, Describe(*value_))); }

void* JsonReader::Resolve(std::string_view name, std::type_index type, bool optional) const {
    const nlohmann::json* field = Find(name);
    // Null and missing both mean no asset when the reference is optional. When it is required, a
    // missing field fails here and a null falls through to the string check, which reports it as
    // null.
    if (!field || field->is_null()) {
        if (optional) return nullptr;
        if (!field) Fail(name, "missing field");
    }
    const JsonReader reference = Child(*field, FieldPath(name));
    if (!field->is_string()) reference.Expected("an asset id");
    if (!document_->catalogue) reference.Fail("asset references cannot be read here");
    // The pointer comes back untyped, so the wanted type goes along for the catalogue, and the
    // reader lets it report errors at this field's path.
    return document_->catalogue->ResolveReference(reference, field->get_ref<const std::string&>(), type);
}

}  // namespace platform
