// The engine's own readers of particle files, for builds without pugixml and zlib. The XML
// reader knows what property lists use: elements (attributes read past), text with the five
// predefined entities and character references, CDATA, comments, and an XML declaration and
// DOCTYPE before the root. Anything else is an error with the byte it was found at. The files
// are outside input, so every read is bounds-checked and nothing recurses.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

#include "engine/base/Utf8.h"
#include "engine/scene/ParticleFile.h"

// Only the inflate is used; everything stays in this file, so another copy elsewhere in the
// program cannot clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gb::particlefile {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return isNameStart(c) || (u >= '0' && u <= '9') || u == '-' || u == '.';
}

// A character XML allows, from a reference.
bool isXmlChar(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

class XmlReader {
public:
    explicit XmlReader(std::string_view s) : s_(s) {}

    bool read(Dict& out, std::string& why) {
        if (const std::size_t nul = s_.find('\0'); nul != std::string_view::npos) {
            i_ = nul;
            fail("NUL byte");
        }
        if (!error_.empty() || !document()) {
            why = "not XML: " + error_ + " at byte " + std::to_string(errorAt_);
            return false;
        }
        if (!dictFound_) {
            why = "no top-level dict";
            return false;
        }
        out = std::move(items_);
        return true;
    }

private:
    bool fail(std::string what) {
        error_ = std::move(what);
        errorAt_ = i_;
        return false;
    }
    bool at(std::string_view p) const { return s_.substr(i_).starts_with(p); }
    bool atEnd() const { return i_ >= s_.size(); }
    void skipSpace() {
        while (!atEnd() && isSpace(s_[i_])) ++i_;
    }

    bool document() {
        if (at("\xEF\xBB\xBF")) i_ += 3;
        if (at("<?xml") && i_ + 5 < s_.size() && (isSpace(s_[i_ + 5]) || s_[i_ + 5] == '?')) {
            const std::size_t end = s_.find("?>", i_ + 5);
            if (end == std::string_view::npos) return fail("unclosed XML declaration");
            i_ = end + 2;
        }
        bool doctype = false;
        bool rootDone = false;
        for (;;) {
            skipSpace();
            if (atEnd()) break;
            if (at("<!--")) {
                if (!comment()) return false;
            } else if (at("<!DOCTYPE")) {
                if (doctype || rootDone || !stack_.empty()) return fail("misplaced DOCTYPE");
                doctype = true;
                if (!skipDoctype()) return false;
            } else if (at("<?")) {
                return fail("processing instruction");
            } else if (!rootDone && s_[i_] == '<' && i_ + 1 < s_.size() && isNameStart(s_[i_ + 1])) {
                if (!element()) return false;
                rootDone = true;
            } else {
                return fail(rootDone ? "content after the root element" : "content before the root element");
            }
        }
        if (!rootDone) return fail("no root element");
        return true;
    }

    bool comment() {
        const std::size_t end = s_.find("-->", i_ + 4);
        if (end == std::string_view::npos) return fail("unclosed comment");
        i_ = end + 3;
        return true;
    }

    // Read past, with its internal subset if any: declarations in it nest as <!...>, and
    // quoted strings and comments may hold any of <, > and ].
    bool skipDoctype() {
        i_ += 9;
        int depth = 0;
        while (!atEnd()) {
            const char c = s_[i_];
            if (c == '"' || c == '\'') {
                const std::size_t end = s_.find(c, i_ + 1);
                if (end == std::string_view::npos) break;
                i_ = end + 1;
            } else if (at("<!--")) {
                if (!comment()) return false;
            } else if (at("<![")) {
                return fail("conditional section in DOCTYPE");
            } else if (at("<!")) {
                ++depth;
                i_ += 2;
            } else if (c == '<') {
                return fail("markup a DOCTYPE does not hold");
            } else {
                ++i_;
                if (c == '>' && depth-- == 0) return true;
            }
        }
        return fail("unclosed DOCTYPE");
    }

    std::string_view name() {
        const std::size_t start = i_;
        if (atEnd() || !isNameStart(s_[i_])) return {};
        while (!atEnd() && isNameChar(s_[i_])) ++i_;
        return s_.substr(start, i_ - start);
    }

    // From '<' of the root to the end of its end tag, one tag or piece of content at a time.
    bool element() {
        do {
            if (atEnd()) return fail("unclosed <" + std::string(stack_.back()) + ">");
            if (s_[i_] != '<') {
                if (!text()) return false;
            } else if (at("<!--")) {
                if (!comment()) return false;
            } else if (at("<![CDATA[")) {
                if (!cdata()) return false;
            } else if (at("</")) {
                if (!endTag()) return false;
            } else if (at("<!") || at("<?")) {
                return fail("markup a property list does not use");
            } else if (!startTag()) {
                return false;
            }
        } while (!stack_.empty());
        return true;
    }

    bool startTag() {
        ++i_;
        const std::string_view n = name();
        if (n.empty()) return fail("bad element name");
        for (;;) {
            const std::size_t before = i_;
            skipSpace();
            if (atEnd()) return fail("unclosed tag <" + std::string(n) + ">");
            if (s_[i_] == '>' || at("/>")) break;
            if (i_ == before) return fail("bad attribute");
            if (!attribute()) return false;
        }
        const bool empty = s_[i_] == '/';
        i_ += empty ? 2 : 1;
        opened(n);
        if (empty) closed();
        return true;
    }

    bool attribute() {
        if (name().empty()) return fail("bad attribute name");
        skipSpace();
        if (atEnd() || s_[i_] != '=') return fail("attribute without a value");
        ++i_;
        skipSpace();
        if (atEnd() || (s_[i_] != '"' && s_[i_] != '\'')) return fail("unquoted attribute value");
        const char quote = s_[i_];
        const std::size_t end = s_.find(quote, i_ + 1);
        if (end == std::string_view::npos) return fail("unclosed attribute value");
        if (s_.substr(i_ + 1, end - i_ - 1).find('<') != std::string_view::npos)
            return fail("< in attribute value");
        i_ = end + 1;
        return true;
    }

    bool endTag() {
        i_ += 2;
        const std::string_view n = name();
        skipSpace();
        if (atEnd() || s_[i_] != '>') return fail("bad end tag");
        if (n != stack_.back())
            return fail("</" + std::string(n) + "> closes <" + std::string(stack_.back()) + ">");
        ++i_;
        closed();
        return true;
    }

    // Which elements are the dict and its items is known as each one opens.
    void opened(std::string_view n) {
        stack_.push_back(n);
        const std::size_t depth = stack_.size();
        if (depth == 1) {
            if (n == "dict") dictAt(1);
            return;
        }
        if (dictOpen_ && depth == dictDepth_ + 1) {
            items_.push_back({std::string(n), {}});
            itemHasText_ = false;
        }
        // In <plist>, the dict is its first element.
        if (depth == 2 && !firstInRootSeen_) {
            firstInRootSeen_ = true;
            if (stack_[0] == "plist" && n == "dict") dictAt(2);
        }
    }

    void dictAt(std::size_t depth) {
        dictFound_ = dictOpen_ = true;
        dictDepth_ = depth;
    }

    void closed() {
        if (dictOpen_ && stack_.size() == dictDepth_) dictOpen_ = false;
        stack_.pop_back();
    }

    bool inItem() const { return dictOpen_ && stack_.size() == dictDepth_ + 1; }

    // Text belongs to an item only as its first run; runs of white space are not runs.
    void keepText(std::string&& t) {
        if (!inItem() || itemHasText_) return;
        items_.back().text = std::move(t);
        itemHasText_ = true;
    }

    bool text() {
        const std::size_t end = std::min(s_.find('<', i_), s_.size());
        if (s_.substr(i_, end - i_).find_first_not_of(" \t\n\r") == std::string_view::npos) {
            i_ = end;
            return true;
        }
        std::string out;
        out.reserve(end - i_);
        while (i_ < end) {
            // Looked for up to the end of the run only: the rest of the file is not this text.
            const std::size_t special = std::min(s_.substr(0, end).find_first_of("&\r", i_), end);
            out.append(s_.substr(i_, special - i_));
            i_ = special;
            if (i_ == end) break;
            if (s_[i_] == '&') {
                if (!entity(out)) return false;
            } else {
                ++i_;
                if (i_ < end && s_[i_] == '\n') ++i_;
                out += '\n';
            }
        }
        keepText(std::move(out));
        return true;
    }

    bool entity(std::string& out) {
        const std::size_t semi = s_.find(';', i_ + 1);
        // The longest reference is &#x10FFFF; with leading zeros allowed; a bound keeps a stray
        // '&' from a scan of the whole file.
        if (semi == std::string_view::npos || semi - i_ > 16) return fail("bad entity");
        const std::string_view ref = s_.substr(i_ + 1, semi - i_ - 1);
        static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed{
            {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}}};
        for (const auto& [entityName, c] : kNamed)
            if (ref == entityName) {
                out += c;
                i_ = semi + 1;
                return true;
            }
        if (ref.size() < 2 || ref[0] != '#') return fail("unknown entity &" + std::string(ref) + ";");
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return fail("bad character reference");
        std::uint32_t cp = 0;
        for (const char d : digits) {
            std::uint32_t v = 0;
            if (d >= '0' && d <= '9')
                v = std::uint32_t(d - '0');
            else if (hex && d >= 'a' && d <= 'f')
                v = std::uint32_t(d - 'a' + 10);
            else if (hex && d >= 'A' && d <= 'F')
                v = std::uint32_t(d - 'A' + 10);
            else
                return fail("bad character reference");
            cp = cp * (hex ? 16u : 10u) + v;
            if (cp > 0x10FFFF) return fail("character reference out of range");
        }
        if (!isXmlChar(cp)) return fail("character reference to a character XML does not allow");
        appendUtf8(out, cp);
        i_ = semi + 1;
        return true;
    }

    bool cdata() {
        const std::size_t start = i_ + 9;
        const std::size_t end = s_.find("]]>", start);
        if (end == std::string_view::npos) return fail("unclosed CDATA");
        std::string out;
        for (std::size_t k = start; k < end; ++k) {
            if (s_[k] == '\r') {
                if (k + 1 < end && s_[k + 1] == '\n') ++k;
                out += '\n';
            } else {
                out += s_[k];
            }
        }
        i_ = end + 3;
        keepText(std::move(out));
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string error_;
    std::size_t errorAt_ = 0;
    std::vector<std::string_view> stack_;
    bool firstInRootSeen_ = false;
    bool dictFound_ = false;
    bool dictOpen_ = false;
    std::size_t dictDepth_ = 0;
    bool itemHasText_ = false;
    Dict items_;
};

// --- inflate ---

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Four bytes a step through four tables: several times the speed of a byte a step.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    using Tables = std::array<std::array<std::uint32_t, 256>, 4>;
    static const Tables t = [] {
        Tables tables{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            tables[0][i] = c;
        }
        for (std::size_t k = 1; k < 4; ++k)
            for (std::size_t i = 0; i < 256; ++i)
                tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFFu];
        return tables;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (; n >= 4; n -= 4, p += 4) {
        c ^= le32(p);
        c = t[3][c & 0xFFu] ^ t[2][(c >> 8) & 0xFFu] ^ t[1][(c >> 16) & 0xFFu] ^ t[0][c >> 24];
    }
    for (; n > 0; --n, ++p) c = t[0][(c ^ *p) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t a = 1, b = 0;
    while (n > 0) {
        // 5552 bytes is the most that cannot overflow b before the modulo.
        const std::size_t run = std::min<std::size_t>(n, 5552);
        for (std::size_t i = 0; i < run; ++i) {
            a += p[i];
            b += a;
        }
        a %= 65521u;
        b %= 65521u;
        p += run;
        n -= run;
    }
    return b << 16 | a;
}

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// Deflate data from `in` into `room`, also saying where the data ended, which stb_image's
// public calls do not tell and the checks of the trailer need: its decoder state does. False
// when the data is damaged or holds more than `room`. The decoder is given what follows the
// data too, so that it never runs short of bits at the very end.
bool inflateInto(std::span<const std::uint8_t> in, bool zlibHeader, char* room, std::size_t roomSize,
                 std::size_t& written, std::size_t& used) {
    stbi__zbuf z;
    z.zbuffer = const_cast<stbi_uc*>(in.data());
    z.zbuffer_end = z.zbuffer + in.size();
    if (!stbi__do_zlib(&z, room, int(roomSize), 0, zlibHeader ? 1 : 0)) return false;
    written = std::size_t(z.zout - z.zout_start);
    // Whole bytes still in the bit buffer were read ahead, not used.
    used = std::size_t(z.zbuffer - in.data()) - std::size_t(z.num_bits / 8);
    return true;
}

bool gunzip(std::span<const std::uint8_t> in, std::size_t limit, std::vector<std::uint8_t>& out) {
    constexpr std::uint8_t kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16;
    // Deflate, and no flag this format does not define.
    if (in.size() < 18 || in[2] != 8 || (in[3] & 0xE0) != 0) return false;
    const std::uint8_t flags = in[3];
    const std::size_t trailer = in.size() - 8;
    std::size_t pos = 10;
    if (flags & kExtra) {
        if (trailer - pos < 2) return false;
        const std::size_t extra = std::size_t(in[pos]) | std::size_t(in[pos + 1]) << 8;
        pos += 2;
        if (trailer - pos < extra) return false;
        pos += extra;
    }
    for (const std::uint8_t field : {kName, kComment}) {
        if (!(flags & field)) continue;
        while (pos < trailer && in[pos] != 0) ++pos;
        if (pos == trailer) return false;
        ++pos;
    }
    if (flags & kHeaderCrc) {
        if (trailer - pos < 2) return false;
        const std::uint32_t want = std::uint32_t(in[pos]) | std::uint32_t(in[pos + 1]) << 8;
        if ((crc32(in.data(), pos) & 0xFFFFu) != want) return false;
        pos += 2;
    }
    const std::uint32_t size = le32(in.data() + trailer + 4);
    if (size > limit) return false;
    // Room for exactly the stated size: more output fails in the decoder, less is caught below.
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 1));
    std::size_t written = 0, used = 0;
    if (!inflateInto(in.subspan(pos), false, reinterpret_cast<char*>(bytes.data()), size, written, used))
        return false;
    // The trailer follows the data at once and ends the input.
    if (written != size || pos + used != trailer) return false;
    bytes.resize(size);
    if (crc32(bytes.data(), bytes.size()) != le32(in.data() + trailer)) return false;
    out = std::move(bytes);
    return true;
}

bool unzlib(std::span<const std::uint8_t> in, std::size_t limit, std::vector<std::uint8_t>& out) {
    if (in.size() < 6) return false;
    const std::uint8_t cmf = in[0], flg = in[1];
    // Deflate, a window of at most 32 KiB, the header check, no preset dictionary.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf * 256u + flg) % 31u != 0 || (flg & 0x20) != 0)
        return false;
    // The size is not stored: the decoder writes into room for the most that is allowed. The
    // room is left uninitialised, so pages never written are never touched.
    const std::unique_ptr<char[]> room(new char[std::max<std::size_t>(limit, 1)]);
    std::size_t written = 0, used = 0;
    if (!inflateInto(in, true, room.get(), limit, written, used)) return false;
    // The checksum follows the data at once and ends the input.
    if (used + 4 != in.size()) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(room.get());
    if (adler32(bytes, written) != be32(in.data() + in.size() - 4)) return false;
    out.assign(bytes, bytes + written);
    return true;
}

}  // namespace

bool readDictOwn(std::string_view xml, Dict& out, std::string& why) { return XmlReader(xml).read(out, why); }

bool inflateOwn(std::span<const std::uint8_t> in, std::size_t limit, std::vector<std::uint8_t>& out) {
    // The decoder counts in int.
    if (in.size() > std::size_t(INT_MAX)) return false;
    limit = std::min(limit, std::size_t(INT_MAX));
    if (in.size() >= 2 && in[0] == 0x1F && in[1] == 0x8B) return gunzip(in, limit, out);
    return unzlib(in, limit, out);
}

}  // namespace gb::particlefile
