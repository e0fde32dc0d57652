/*
 * Holds, searches, writes and reads JSON values. Writing walks a value recursively and appends to
 * a single string. Reading is a recursive descent over the text with one shared position, which a
 * successful step leaves just past what it read. A failure travels up as an empty optional, while
 * its message waits in the parser until parseAll adds the offset. Objects are sequences of pairs
 * searched from the front, so members keep the order they were added in and a lookup takes time in
 * proportion to their number.
 */
#include "engine/base/Json.h"

#include "engine/base/NumberText.h"
#include "engine/base/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace gb {

Json::Json(float v) {
    // Held as the double its shortest text reads as, so 0.1f dumps as 0.1.
    char buf[kNumberTextMax];
    // Plain widening would turn 0.1f into about 0.10000000149. It serves as the starting value,
    // which stays if the text is not read back.
    double shortest = v;
    fromChars(buf, toChars(buf, buf + sizeof buf, v).ptr, shortest);
    value_ = shortest;
}

// Null both for a missing key and for a value that is no object. The pointer leads into this
// object, so adding members may invalidate it. When a parsed text repeats a key, the first one is
// found.
const Json* Json::find(const std::string& key) const {
    if (!isObject()) return nullptr;
    for (const auto& [k, v] : asObject())
        if (k == key) return &v;
    return nullptr;
}

void Json::set(const std::string& key, Json v) {
    // Whatever other value was held here is dropped and becomes an object, so set also works on a
    // fresh null.
    if (!isObject()) value_ = Object{};
    for (auto& [k, old] : asObject())
        if (k == key) {
            // Replaced in place, so the member keeps its position in the output.
            old = std::move(v);
            return;
        }
    asObject().emplace_back(key, std::move(v));
}

// Returns the text with its quotes, ready for output. Bytes from 0x80 up are copied unchanged, so
// UTF-8 stays readable.
std::string Json::quote(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    // Unsigned, or bytes from 0x80 up could be negative and pass for control characters below.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
    return out;
}

namespace {

void dumpTo(const Json& j, std::string& out);

void dumpNumber(double v, std::string& out) {
    // JSON has no spelling for NaN or infinity, so such a number reads back as null.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Whole numbers are written without a fraction or exponent: 3.0 gives 3. Below 1e15 they fit a
    // long long and are exact in a double. Negative zero comes out as 0.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        out.append(buf, res.ptr);
        return;
    }
    out.append(buf, toChars(buf, buf + sizeof buf, v).ptr);
}

// Adds no spaces or line breaks. What is none of the tested kinds is written as an object, so a
// new kind of value needs its own branch before the last.
void dumpTo(const Json& j, std::string& out) {
    if (j.isNull())
        out += "null";
    else if (j.isBool())
        out += j.asBool() ? "true" : "false";
    else if (j.isNumber())
        dumpNumber(j.asNumber(), out);
    else if (j.isString())
        out += Json::quote(j.asString());
    else if (j.isArray()) {
        out += '[';
        bool first = true;
        for (const Json& e : j.asArray()) {
            if (!first) out += ',';
            first = false;
            dumpTo(e, out);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        for (const auto& [k, v] : j.asObject()) {
            if (!first) out += ',';
            first = false;
            out += Json::quote(k);
            out += ':';
            dumpTo(v, out);
        }
        out += '}';
    }
}

// Good for one parse, since the position and the message are not set back. Keeps a reference to
// the text, which must outlive it.
class Parser {
public:
    explicit Parser(const std::string& t) : s_(t) {}

    std::optional<Json> parseAll(std::string* error) {
        auto v = value(0);
        skipWs();
        // The whole text must be one value: "1 2" reads the 1 and then fails on the 2.
        if (v && pos_ != s_.size()) {
            fail("trailing characters");
            v.reset();
        }
        // The offset counts bytes and tells where reading stopped, which can be just past the bad
        // character. "[1 2]" gives "expected , or ] at offset 3".
        if (!v && error) *error = error_ + " at offset " + std::to_string(pos_);
        return v;
    }

private:
    void skipWs() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t'))
            ++pos_;
    }
    void fail(const char* what) {
        // The first message stays, as it is the closest to the cause.
        if (error_.empty()) error_ = what;
    }
    bool literal(const char* word) {
        std::size_t n = std::char_traits<char>::length(word);
        // compare shortens the range at the end of the text, so a cut-off word just does not
        // match. What follows the word is left to the caller: "truex" reads as true and then fails
        // as trailing characters.
        if (s_.compare(pos_, n, word) == 0) {
            pos_ += n;
            return true;
        }
        return false;
    }

    std::optional<Json> value(int depth) {
        // Bounds the recursion, and with it the stack that a text can use up. The outermost value
        // has depth 0 and each array or object adds one, so a value at depth 201 is refused.
        if (depth > 200) {
            fail("nesting too deep");
            return std::nullopt;
        }
        skipWs();
        if (pos_ >= s_.size()) {
            fail("unexpected end");
            return std::nullopt;
        }
        const char c = s_[pos_];
        // The position is still on the opening character here; object, array and string step over
        // it themselves.
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            auto str = string();
            if (!str) return std::nullopt;
            return Json(std::move(*str));
        }
        if (literal("true")) return Json(true);
        if (literal("false")) return Json(false);
        if (literal("null")) return Json();
        // Whatever starts no other kind ends up here, so number also reports stray characters.
        return number();
    }

    // Strict JSON numbers: no hex, no NaN or infinity, no leading '+' or zeros.
    std::optional<Json> number() {
        const std::size_t start = pos_;
        // Steps over a run of digits and tells whether there was at least one, which JSON asks for
        // before the point, after it and in the exponent.
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        // A leading zero stands alone: "01" ends after the 0, and the caller then fails on the 1.
        if (pos_ < s_.size() && s_[pos_] == '0') {
            ++pos_;
        } else if (!digits()) {
            fail("unexpected character");
            return std::nullopt;
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digits()) {
                fail("bad number");
                return std::nullopt;
            }
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digits()) {
                fail("bad number");
                return std::nullopt;
            }
        }
        // The copy holds just the characters checked above. Given the rest of the text, strtod
        // could read further: of "0x10" only the 0 belongs to the number, but it would take the
        // whole as hexadecimal 16.
        const std::string text = s_.substr(start, pos_ - start);
        return Json(std::strtod(text.c_str(), nullptr));
    }

    // Reads exactly four hex digits, moving four bits up for each: "00e9" gives 0, 0, 14 and then
    // 14 * 16 + 9 = 233. Sets no message, because the caller decides whether a failure counts.
    std::optional<unsigned> hex4() {
        if (pos_ + 4 > s_.size()) return std::nullopt;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = s_[pos_++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= unsigned(h - 'A' + 10);
            else
                return std::nullopt;
        }
        return v;
    }

    // Called with the position on the opening quote, for keys as well as values. Returns the
    // decoded text and leaves the position after the closing quote.
    std::optional<std::string> string() {
        ++pos_;  // opening quote
        std::string out;
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') return out;
            // Without the cast, bytes of UTF-8 characters would be negative where char is signed,
            // and would be refused here.
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in string");
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end leaves the loop and is reported as an unterminated
            // string.
            if (pos_ >= s_.size()) break;
            const char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    auto cp = hex4();
                    if (!cp) {
                        fail("bad \\u escape");
                        return std::nullopt;
                    }
                    unsigned code = *cp;
                    // Characters above U+FFFF are written as two escapes, a high surrogate and
                    // then a low one, so the next escape has to be looked at too.
                    if (code >= 0xD800 && code < 0xDC00 && s_.compare(pos_, 2, "\\u") == 0) {
                        const std::size_t save = pos_;
                        pos_ += 2;
                        auto lo = hex4();
                        if (lo && *lo >= 0xDC00 && *lo < 0xE000) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (*lo - 0xDC00);
                        } else {
                            pos_ = save;  // not a pair: the next escape stands alone
                        }
                    }
                    // A lone surrogate is not a character.
                    if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;
                    appendUtf8(out, code);
                    break;
                }
                default:
                    fail("bad escape");
                    return std::nullopt;
            }
        }
        fail("unterminated string");
        return std::nullopt;
    }

    std::optional<Json> array(int depth) {
        ++pos_;
        Json::Array items;
        skipWs();
        // The empty array is handled before the loop, where a value must follow: "[1,]" therefore
        // fails on the bracket.
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            return Json(std::move(items));
        }
        while (true) {
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
            skipWs();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') {
                ++pos_;
                return Json(std::move(items));
            }
            fail("expected , or ]");
            return std::nullopt;
        }
    }

    // Works as array does, with a quoted key and a colon before each value. "{}" is taken before
    // the loop, so a comma must be followed by another key.
    std::optional<Json> object(int depth) {
        ++pos_;
        Json::Object items;
        skipWs();
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            return Json(std::move(items));
        }
        while (true) {
            // Needed after a comma, since string expects to stand right on the quote.
            skipWs();
            if (pos_ >= s_.size() || s_[pos_] != '"') {
                fail("expected key");
                return std::nullopt;
            }
            auto key = string();
            if (!key) return std::nullopt;
            skipWs();
            if (pos_ >= s_.size() || s_[pos_] != ':') {
                fail("expected :");
                return std::nullopt;
            }
            ++pos_;
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            // A repeated key is appended as well, without a check: dump writes both members.
            items.emplace_back(std::move(*key), std::move(*v));
            skipWs();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') {
                ++pos_;
                return Json(std::move(items));
            }
            fail("expected , or }");
            return std::nullopt;
        }
    }

    const std::string& s_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::string Json::dump() const {
    std::string out;
    dumpTo(*this, out);
    return out;
}

// The error is written only on failure and may be null. The text "null" succeeds with a null
// value, which is not the same as the empty optional of a failure.
std::optional<Json> Json::parse(const std::string& text, std::string* error) {
    return Parser(text).parseAll(error);
}

}  // namespace gb
