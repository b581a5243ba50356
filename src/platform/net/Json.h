#pragma once
// A small JSON reader and the quoting a writer needs: enough for a web service's answers.
// Parsing never throws; a malformed text or one nested deeper than 32 gives no value.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Json {
public:
    enum class Kind { Null, Bool, Number, Text, Array, Object };

    static std::optional<Json> Parse(const std::string& text);
    // `text` as a JSON string literal, quotes included.
    static std::string Quote(const std::string& text);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isArray() const { return kind_ == Kind::Array; }

    // A member of an object (a Null value when absent or not an object).
    const Json& operator[](const std::string& key) const;
    bool Has(const std::string& key) const;
    const std::vector<Json>& items() const { return items_; }  // an array's values

    // The value as asked, or the fallback when it is of another kind.
    std::string Text(const std::string& fallback = "") const { return kind_ == Kind::Text ? text_ : fallback; }
    double Number(double fallback = 0) const { return kind_ == Kind::Number ? number_ : fallback; }
    int64_t Integer(int64_t fallback = 0) const;
    bool Bool(bool fallback = false) const { return kind_ == Kind::Bool ? boolean_ : fallback; }

private:
    friend class JsonReader;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<Json> items_;
    std::map<std::string, Json> members_;
};

}  // namespace platform
