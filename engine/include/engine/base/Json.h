#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace gb {

// A small JSON value: enough for the trace, the scene dump and reading them back in tests.
class Json {
public:
    using Array = std::vector<Json>;
    // Objects keep their keys in insertion order.
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool v) : value_(v) {}
    Json(int v) : value_(double(v)) {}
    Json(long v) : value_(double(v)) {}
    Json(long long v) : value_(double(v)) {}
    Json(unsigned v) : value_(double(v)) {}
    Json(unsigned long v) : value_(double(v)) {}
    // Kept as the shortest decimal that reads back as the float, so dumps show 153.80283.
    Json(float v);
    Json(double v) : value_(v) {}
    Json(const char* v) : value_(std::string(v)) {}
    Json(std::string v) : value_(std::move(v)) {}
    Json(Array v) : value_(std::move(v)) {}
    Json(Object v) : value_(std::move(v)) {}

    static Json array(std::initializer_list<Json> items = {}) { return Json(Array(items)); }
    static Json object(std::initializer_list<std::pair<std::string, Json>> items = {}) {
        return Json(Object(items));
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isArray() const { return std::holds_alternative<Array>(value_); }
    bool isObject() const { return std::holds_alternative<Object>(value_); }

    bool asBool() const { return std::get<bool>(value_); }
    double asNumber() const { return std::get<double>(value_); }
    const std::string& asString() const { return std::get<std::string>(value_); }
    const Array& asArray() const { return std::get<Array>(value_); }
    Array& asArray() { return std::get<Array>(value_); }
    const Object& asObject() const { return std::get<Object>(value_); }
    Object& asObject() { return std::get<Object>(value_); }

    // Object access: find returns nullptr when absent; set replaces or appends.
    const Json* find(const std::string& key) const;
    void set(const std::string& key, Json v);
    // Array append.
    void push(Json v) { asArray().push_back(std::move(v)); }

    std::string dump() const;
    static std::optional<Json> parse(const std::string& text, std::string* error = nullptr);
    static std::string quote(const std::string& s);

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

}  // namespace gb
