/*
 * Turns JSON text into a tree of Json values and gives lenient access to it. Json::Parse runs a
 * JsonReader, whose methods share one position in the text and move it forward as they accept
 * characters. Value looks at the next character and picks the method for it; Array and Object call
 * Value again for what they hold. A false from any of them ends the whole parse with no result, so
 * a half-built value is never handed out.
 */
#include "platform/net/Json.h"
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace platform {

// Recursive descent over the text; fails on the first thing that is not JSON.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    // One value with blanks around it is the whole document: "1 " is accepted, "1 2" is not,
    // because the position must end up at the end of the text.
    std::optional<Json> Document() {
        Json value;
        if (!Value(value, 0)) return std::nullopt;
        Space();
        if (at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    // Bounds the recursion, so deeply nested input fails instead of using up the stack. The
    // outermost value has depth 0, and depth 32 is the last one accepted.
    static constexpr int kMaxDepth = 32;

    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) ++at_;
    }
    // Moves on only when the whole word matches, so Value can try one word after another from the
    // same place.
    bool Word(const char* word) {
        size_t n = 0;
        while (word[n]) ++n;
        if (text_.compare(at_, n, word) != 0) return false;
        at_ += n;
        return true;
    }
    bool Value(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        Space();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind_ = Json::Kind::Text;
            return String(out.text_);
        }
        if (Word("true")) return out.kind_ = Json::Kind::Bool, out.boolean_ = true, true;
        if (Word("false")) return out.kind_ = Json::Kind::Bool, out.boolean_ = false, true;
        if (Word("null")) return out.kind_ = Json::Kind::Null, true;
        return Number(out);
    }
    // Scans the number by hand first, so strtod never sees forms it would take but JSON does not
    // have, such as "inf" or "0x10". Digits are required before the point, after it and in the
    // exponent: "-1.5e3" passes, ".5" and "1." do not.
    bool Number(Json& out) {
        const size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        const auto digits = [&] {
            const size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ > from;
        };
        if (!digits()) return false;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits()) return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (!digits()) return false;
        }
        const std::string number = text_.substr(start, at_ - start);
        out.kind_ = Json::Kind::Number;
        out.number_ = std::strtod(number.c_str(), nullptr);
        // A number too large for a double, such as 1e999, becomes infinite and fails the parse.
        return std::isfinite(out.number_);
    }
    // Appends the code point in one to four bytes. U+20AC falls in the three-byte range and gives
    // E2 82 AC.
    static void Utf8(uint32_t code, std::string& out) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    // Each digit shifts the earlier ones up by four bits, so "20AC" gives 0x20AC. Exactly four
    // digits are needed, in either case.
    bool Hex4(uint32_t& code) {
        if (at_ + 4 > text_.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            code <<= 4;
            if (h >= '0' && h <= '9') code |= uint32_t(h - '0');
            else if (h >= 'a' && h <= 'f') code |= uint32_t(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') code |= uint32_t(h - 'A' + 10);
            else return false;
        }
        return true;
    }
    // The caller has seen the opening quote. Text that ends before the closing one fails; bytes
    // from 0x80 up are copied as they are, without a check of their UTF-8.
    bool String(std::string& out) {
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return false;
            const char e = text_[at_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xD800 && code < 0xDC00) {  // a surrogate pair
                        uint32_t low = 0;
                        // The second half must follow at once. D83D and DE00 give 0x10000 + (0x3D
                        // << 10) + 0x200 = 0x1F600.
                        if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code < 0xE000) {
                        // A second half without a first one stands for no character.
                        return false;
                    }
                    Utf8(code, out);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool Array(Json& out, int depth) {
        out.kind_ = Json::Kind::Array;
        ++at_;
        Space();
        if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
        for (;;) {
            Json item;
            // After a comma another value is required, so "[1,]" fails here: ']' starts no value.
            if (!Value(item, depth + 1)) return false;
            out.items_.push_back(std::move(item));
            Space();
            if (at_ >= text_.size()) return false;
            if (text_[at_] == ']') return ++at_, true;
            if (text_[at_++] != ',') return false;
        }
    }
    bool Object(Json& out, int depth) {
        out.kind_ = Json::Kind::Object;
        ++at_;
        Space();
        if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
        for (;;) {
            Space();
            std::string key;
            if (at_ >= text_.size() || text_[at_] != '"' || !String(key)) return false;
            Space();
            if (at_ >= text_.size() || text_[at_++] != ':') return false;
            Json value;
            if (!Value(value, depth + 1)) return false;
            // A key that comes twice keeps its last value.
            out.members_[key] = std::move(value);
            Space();
            if (at_ >= text_.size()) return false;
            if (text_[at_] == '}') return ++at_, true;
            if (text_[at_++] != ',') return false;
        }
    }

    // A reference, not a copy: the text must outlive the reader, as it does within Parse.
    const std::string& text_;
    size_t at_ = 0;
};

std::optional<Json> Json::Parse(const std::string& text) { return JsonReader(text).Document(); }

std::string Json::Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", int(c));
                else out += c;
        }
    }
    return out + "\"";
}

// A missing key, or a value that is no object, gives a shared default Json instead of an error.
// Lookups can therefore be chained, as in a["x"]["y"], without testing each step.
const Json& Json::operator[](const std::string& key) const {
    static const Json kNull;
    if (kind_ != Kind::Object) return kNull;
    const auto it = members_.find(key);
    return it == members_.end() ? kNull : it->second;
}

bool Json::Has(const std::string& key) const { return kind_ == Kind::Object && members_.count(key) != 0; }

// Whole numbers only: 7.0 gives 7, while 2.5 gives the fallback. The limit of 9.0e15 lies below
// 2^53 (about 9.007e15), up to which a double holds every integer exactly, and it keeps the cast
// in range.
int64_t Json::Integer(int64_t fallback) const {
    if (kind_ != Kind::Number || number_ != std::floor(number_) || std::fabs(number_) > 9.0e15) return fallback;
    return int64_t(number_);
}

}  // namespace platform
