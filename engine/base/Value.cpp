/*
 * Turns a stored value into whatever type the caller asks for and walks lists and maps without
 * failing on a mismatch. The const readers switch on the stored type and fall back to an empty
 * result, while the container readers return references either to the stored data or to the shared
 * constants below. The non-const list() and map() are the writing side: they replace content of
 * another type.
 */
#include "engine/base/Value.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
// Misses return references to these, so they live as long as the program, and const keeps one
// caller from changing what the others see.
const Value kNull;
const ValueList kEmptyList;
const ValueMap kEmptyMap;
}  // namespace

bool Value::asBool() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_);
        case Type::Int: return std::get<int64_t>(data_) != 0;
        case Type::Real: return std::get<double>(data_) != 0.0;
        case Type::Text: {
            const auto& s = std::get<std::string>(data_);
            // The match is exact: "yes" is true, but "Yes", "2" and " 1 " are false.
            return s == "true" || s == "1" || s == "yes";
        }
        default: return false;
    }
}

int64_t Value::asInt() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<int64_t>(data_);
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        case Type::Real: return static_cast<int64_t>(std::get<double>(data_));
        // Reads the leading number and ignores the rest: "12px" gives 12, "3.7" gives 3 and "px"
        // gives 0.
        case Type::Text: return std::strtoll(std::get<std::string>(data_).c_str(), nullptr, 10);
        default: return 0;
    }
}

double Value::asReal() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Int: return static_cast<double>(std::get<int64_t>(data_));
        case Type::Real: return std::get<double>(data_);
        case Type::Text: return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
        default: return 0.0;
    }
}

std::string Value::asText() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int64_t>(data_));
        case Type::Real: {
            char buf[64];
            // %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06" and does not
            // read back exactly.
            std::snprintf(buf, sizeof buf, "%g", std::get<double>(data_));
            return buf;
        }
        case Type::Text: return std::get<std::string>(data_);
        default: return {};
    }
}

const ValueList& Value::asList() const { return isList() ? std::get<ValueList>(data_) : kEmptyList; }
const ValueMap& Value::asMap() const { return isMap() ? std::get<ValueMap>(data_) : kEmptyMap; }

ValueList& Value::list() {
    if (!isList()) data_ = ValueList{};
    return std::get<ValueList>(data_);
}

ValueMap& Value::map() {
    if (!isMap()) data_ = ValueMap{};
    return std::get<ValueMap>(data_);
}

const Value& Value::operator[](const std::string& key) const {
    // Returning a null value instead of failing lets lookups be chained: v["a"]["b"] is null when
    // "a" is absent.
    if (!isMap()) return kNull;
    const auto& m = std::get<ValueMap>(data_);
    auto it = m.find(key);
    return it == m.end() ? kNull : it->second;
}

bool Value::has(const std::string& key) const { return isMap() && std::get<ValueMap>(data_).count(key) > 0; }

const Value& Value::at(size_t index) const {
    if (!isList()) return kNull;
    const auto& l = std::get<ValueList>(data_);
    return index < l.size() ? l[index] : kNull;
}

size_t Value::size() const {
    if (isList()) return std::get<ValueList>(data_).size();
    if (isMap()) return std::get<ValueMap>(data_).size();
    return 0;
}

const char* Value::typeName(Type t) {
    switch (t) {
        case Type::Null: return "null";
        case Type::Bool: return "bool";
        case Type::Int: return "integer";
        case Type::Real: return "real";
        case Type::Text: return "string";
        case Type::List: return "array";
        case Type::Map: return "dictionary";
    }
    return "?";
}

}  // namespace engine
