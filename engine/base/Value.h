#pragma once
// A tree of plain values, as read from property-list files: null, bool, int, real, text,
// list and map. Reading a value as another type gives that type's empty value, never throws.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Int, Real, Text, List, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(static_cast<int64_t>(v)) {}
    Value(int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueList v) : data_(std::move(v)) {}
    Value(ValueMap v) : data_(std::move(v)) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isList() const { return type() == Type::List; }
    bool isMap() const { return type() == Type::Map; }
    bool isText() const { return type() == Type::Text; }
    bool isNumber() const { return type() == Type::Int || type() == Type::Real; }

    bool asBool() const;
    int64_t asInt() const;
    double asReal() const;
    std::string asText() const;
    const ValueList& asList() const;
    const ValueMap& asMap() const;
    ValueList& list();  // becomes a list when it is not one
    ValueMap& map();    // becomes a map when it is not one

    // Map lookup; an absent key or a non-map gives a shared null value.
    const Value& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    // List element; out of range gives a shared null value.
    const Value& at(size_t index) const;
    size_t size() const;  // elements of a list or map, 0 otherwise

    static const char* typeName(Type t);
    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ValueList, ValueMap> data_;
};

}  // namespace engine
