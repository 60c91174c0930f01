#include "platform/JsonReader.h"

#include "platform/Catalogue.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <limits>

namespace platform {

namespace {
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
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return fmt::format("{} {}", kind, text);
}
}  // namespace

JsonReader::JsonReader(const nlohmann::json& value, std::string file, const Catalogue* catalogue)
    : JsonReader(value, std::move(file), {}, catalogue) {}

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string path, const Catalogue* catalogue)
    : value_(&value), file_(std::move(file)), path_(std::move(path)), catalogue_(catalogue) {}

bool JsonReader::Has(std::string_view name) const {
    if (!value_->is_object()) return false;
    const nlohmann::json* field = Find(name);
    return field && !field->is_null();
}

int JsonReader::Int(std::string_view name) const { return Required(name).AsInt(); }
int JsonReader::Int(std::string_view name, int fallback) const { return Has(name) ? Int(name) : fallback; }
float JsonReader::Float(std::string_view name) const { return Required(name).AsFloat(); }
float JsonReader::Float(std::string_view name, float fallback) const { return Has(name) ? Float(name) : fallback; }
bool JsonReader::Bool(std::string_view name) const { return Required(name).AsBool(); }
bool JsonReader::Bool(std::string_view name, bool fallback) const { return Has(name) ? Bool(name) : fallback; }
std::string JsonReader::String(std::string_view name) const { return Required(name).AsString(); }
std::string JsonReader::String(std::string_view name, std::string fallback) const {
    return Has(name) ? String(name) : std::move(fallback);
}

JsonReader JsonReader::Object(std::string_view name) const {
    JsonReader child = Required(name);
    if (!child.value_->is_object()) child.Expected("an object");
    return child;
}

std::vector<JsonReader> JsonReader::Array(std::string_view name) const {
    const JsonReader array = Required(name);
    if (!array.value_->is_array()) array.Expected("an array");
    std::vector<JsonReader> elements;
    for (std::size_t i = 0; i < array.value_->size(); ++i) {
        elements.push_back(Child((*array.value_)[i], fmt::format("{}[{}]", array.path_, i)));
    }
    return elements;
}

int JsonReader::AsInt() const {
    if (!value_->is_number_integer()) Expected("an integer");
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

void JsonReader::Fail(std::string_view problem) const {
    if (path_.empty()) throw ContentError(fmt::format("{}: {}", file_, problem));
    throw ContentError(fmt::format("{}: {}: {}", file_, path_, problem));
}

void JsonReader::Fail(std::string_view name, std::string_view problem) const {
    Child(*value_, FieldPath(name)).Fail(problem);
}

const nlohmann::json* JsonReader::Find(std::string_view name) const {
    if (!value_->is_object()) Expected("an object");
    const auto found = value_->find(name);
    return found == value_->end() ? nullptr : &*found;
}

JsonReader JsonReader::Required(std::string_view name) const {
    const nlohmann::json* field = Find(name);
    if (!field) Fail(name, "missing field");
    return Child(*field, FieldPath(name));
}

JsonReader JsonReader::Child(const nlohmann::json& value, std::string path) const {
    return JsonReader(value, file_, std::move(path), catalogue_);
}

std::string JsonReader::FieldPath(std::string_view name) const {
    return path_.empty() ? std::string(name) : fmt::format("{}.{}", path_, name);
}

std::size_t JsonReader::PickName(const std::vector<std::string_view>& allowed) const {
    if (!value_->is_string()) Expected(fmt::format("a name (one of: {})", fmt::join(allowed, ", ")));
    const auto& text = value_->get_ref<const std::string&>();
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        if (allowed[i] == text) return i;
    }
    Fail(fmt::format("unknown name \"{}\" (expected one of: {})", text, fmt::join(allowed, ", ")));
}

void JsonReader::Expected(std::string_view what) const { Fail(fmt::format("expected {}, got {}", what, Describe(*value_))); }

void* JsonReader::Resolve(std::string_view name, std::type_index type, bool optional) const {
    const nlohmann::json* field = Find(name);
    if (!field || field->is_null()) {
        if (optional) return nullptr;
        if (!field) Fail(name, "missing field");
    }
    const JsonReader reference = Child(*field, FieldPath(name));
    if (!field->is_string()) reference.Expected("an asset id");
    if (!catalogue_) reference.Fail("asset references cannot be read here");
    return catalogue_->ResolveReference(reference, field->get_ref<const std::string&>(), type);
}

}  // namespace platform
