/*
 * Feeds the same bytes to two XML readers and two inflaters and requires that both accept or
 * refuse alike, save for some markup only one reader refuses. own() and library() put a reader's
 * dict and error text in a Read; parses() adds the second step, turning the dict into emitter
 * settings. For the inflaters, samples() supplies plain bytes and compress() packs them with zlib,
 * so the right answer is known; later tests damage those streams or lower the output limit.
 */
#include "engine/scene/ParticleFile.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "gtest/gtest.h"

// The browser reads particle files with the engine's own XML reader and inflate; the desktop
// with pugixml and zlib. Here both ways meet the same files.
namespace {

namespace fs = std::filesystem;
namespace pf = gb::particlefile;
using Bytes = std::vector<std::uint8_t>;

struct Read {
    bool ok = false;
    pf::Dict dict;
    std::string why;
};

Read own(std::string_view xml) {
    Read r;
    r.ok = pf::readDictOwn(xml, r.dict, r.why);
    return r;
}

Read library(std::string_view xml) {
    Read r;
    r.ok = pf::readDictPugixml(xml, r.dict, r.why);
    return r;
}

// Read and turned into emitter settings.
bool parses(const Read& r) {
    gb::ParticleConfig c;
    return r.ok && gb::ParticleSystem::configFromDict(r.dict, c, nullptr);
}

std::string contents(const fs::path& p) {
    // Binary mode keeps line ends and picture bytes as they are on disk. A file that can't be
    // opened gives an empty string, which samples() relies on to skip a missing picture.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> generatedParticleFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(GEARBAY_ASSET_DIR))
        if (e.is_regular_file() && e.path().extension() == ".plist") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string describe(const pf::Dict& d) {
    std::string s;
    for (const auto& item : d) s += "<" + item.name + ">" + item.text + " ";
    return s;
}

TEST(ParticleFileReadersTest, EveryParticleFileReadsTheSameBothWays) {
    std::vector<fs::path> files = generatedParticleFiles();
    ASSERT_FALSE(files.empty()) << "no particle files in " << GEARBAY_ASSET_DIR;
    const fs::path corpus = fs::path(GEARBAY_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "particles";
    for (const auto& e : fs::directory_iterator(corpus)) files.push_back(e.path());

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string xml = contents(file);
        const Read a = own(xml), b = library(xml);
        // The reasons are printed but not compared, since each reader words its own. The error
        // texts of configFromDict() further down are compared, because the same function works
        // there on dicts that should be equal.
        ASSERT_EQ(a.ok, b.ok) << a.why << " / " << b.why;
        EXPECT_EQ(a.dict, b.dict);
        gb::ParticleConfig ca, cb;
        std::string ea, eb;
        const bool pa = a.ok && gb::ParticleSystem::configFromDict(a.dict, ca, &ea);
        const bool pb = b.ok && gb::ParticleSystem::configFromDict(b.dict, cb, &eb);
        ASSERT_EQ(pa, pb) << ea << " / " << eb;
        EXPECT_TRUE(ca == cb);
        EXPECT_EQ(ea, eb);
    }
}

TEST(ParticleFileReadersTest, WhatPropertyListsUseReadsAsTheLibraryReadsIt) {
    struct Case {
        const char* what;
        std::string xml;
        // An ordered list and not a map: "key" may appear more than once, and the order of the
        // items is part of the comparison.
        pf::Dict dict;
    };
    // The expected texts are spelled out, so two readers wrong in the same way still fail.
    // Character references become UTF-8: 0x20AC turns into E2 82 AC. Each line end turns into one
    // \n, so "a\r\nb\rc\n" reads as "a\nb\nc\n". Only the first run of text counts: an "a" and a
    // "b" split by a comment give "a", and an empty CDATA before "x" gives "". A run of only white
    // space is passed over, so the CDATA after two spaces gives " x ".
    const std::vector<Case> cases = {
        {"the usual prolog",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"http://example.com/a[1].dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n\t<key>angle</key>\n\t<real>90</real>\n</dict>\n</plist>\n",
         {{"key", "angle"}, {"real", "90"}}},
        {"a DOCTYPE with an internal subset and comments around the root",
         "<!-- a --><!DOCTYPE plist [ <!ENTITY x \"]>\"> ]><!--b--><dict><key>a</key><!-- c --><real>1</real>"
         "</dict><!-- d -->\n",
         {{"key", "a"}, {"real", "1"}}},
        {"entities and character references",
         "<plist><dict><key>a&lt;&gt;&amp;&apos;&quot;</key><string>&#65;&#x42;&#x20AC;&#128512;&#0033;"
         "</string></dict></plist>",
         {{"key", "a<>&'\""}, {"string", "AB\xE2\x82\xAC\xF0\x9F\x98\x80!"}}},
        {"CDATA is kept as it is",
         "<plist><dict><key>k</key><string><![CDATA[<x>&amp;]]]></string></dict></plist>",
         {{"key", "k"}, {"string", "<x>&amp;]"}}},
        {"white space around a value is kept, runs of only white space are not text",
         "<plist><dict><key> k </key><real>\n  </real><string>  <![CDATA[ x ]]></string></dict></plist>",
         {{"key", " k "}, {"real", ""}, {"string", " x "}}},
        {"the first run of text is the text",
         "<plist><dict><key>a<!-- c -->b</key><real>1<b>2</b>3</real><string><![CDATA[]]>x</string>"
         "</dict></plist>",
         {{"key", "a"}, {"real", "1"}, {"string", ""}}},
        {"line ends",
         "<plist><dict><key>a\r\nb\rc\n</key><string><![CDATA[d\r\ne]]></string></dict></plist>",
         {{"key", "a\nb\nc\n"}, {"string", "d\ne"}}},
        {"elements without text and nested values",
         "<plist><dict><key>k</key><true/><key>l</key><array><string>x</string></array></dict></plist>",
         {{"key", "k"}, {"true", ""}, {"key", "l"}, {"array", ""}}},
        {"attributes are read past, quotes and all",
         "<plist version='1.0' a=\"x>'y\" b = 'z\"' ><dict\n><key\tq=\"1\">k</key "
         "><real>2</real\n></dict></plist >",
         {{"key", "k"}, {"real", "2"}}},
        {"an empty dict", "<plist version=\"1.0\"><dict/></plist>", {}},
        {"only the first element in plist is looked at",
         "<plist><dict><key>a</key><real>1</real></dict><dict><key>b</key><real>2</real></dict></plist>",
         {{"key", "a"}, {"real", "1"}}},
        {"names with every kind of character",
         "<plist><dict><my:key_1.x-y>v</my:key_1.x-y><_k>w</_k></dict></plist>",
         {{"my:key_1.x-y", "v"}, {"_k", "w"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read b = library(c.xml);
        ASSERT_TRUE(b.ok) << b.why;
        const Read a = own(c.xml);
        ASSERT_TRUE(a.ok) << a.why;
        EXPECT_EQ(a.dict, c.dict) << describe(a.dict);
        EXPECT_EQ(b.dict, c.dict) << describe(b.dict);
    }
}

std::string plist(const std::string& body) {
    return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

TEST(ParticleFileReadersTest, BrokenFilesAreRefusedBothWays) {
    struct Case {
        const char* what;
        std::string xml;
    };
    // A fault may show at either step, as broken XML or as unusable settings, so the test asks
    // parses() and not ok alone. The NUL case states its length, 7 + 6 + 1 + 7 + 8 = 29, because a
    // string built from the bare literal would end at the NUL.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"white space", " \n\t"},
        {"a declaration alone", "<?xml version=\"1.0\"?>\n"},
        {"not XML", "maxParticles = 10"},
        {"an unclosed root", "<plist><dict><key>a</key><real>1</real>"},
        {"an unclosed value", plist("<key>a</key><real>1")},
        {"crossed tags", "<plist><dict></plist></dict>"},
        {"a wrong end tag", plist("<key>a</kye><real>1</real>")},
        {"an end tag first", "</plist>"},
        {"no dict", "<plist><array/></plist>"},
        {"dict deeper than the first element", "<plist><array><dict/></array></plist>"},
        {"a root that is neither", "<array><dict/></array>"},
        {"an unknown entity in a number", plist("<key>speed</key><real>1&bogus;</real>")},
        {"an entity without its semicolon", plist("<key>speed</key><real>1&amp</real>")},
        {"a reference to a surrogate", plist("<key>speed</key><real>1&#xD800;</real>")},
        {"a reference beyond Unicode", plist("<key>speed</key><real>1&#x110000;</real>")},
        {"a reference without digits", plist("<key>speed</key><real>1&#;</real>")},
        {"a reference with a bad digit", plist("<key>speed</key><real>&#12a;</real>")},
        {"a stray ampersand", plist("<key>speed</key><real>1 & 2</real>")},
        {"an unclosed comment", plist("<key>a</key><!-- <real>1</real>")},
        {"an unclosed CDATA", plist("<key>a</key><string><![CDATA[x</string>")},
        {"an unclosed attribute value", "<plist version=\"1.0><dict/></plist>"},
        {"an unquoted attribute value", "<plist version=1.0><dict/></plist>"},
        {"an unclosed tag", "<plist><dict"},
        {"a bad element name", plist("<1key>a</1key><real>1</real>")},
        {"a NUL byte", std::string("<plist><dict>\0</dict></plist>", 29)},
        {"an unclosed DOCTYPE", "<!DOCTYPE plist [ <!ENTITY x 'y'> <plist><dict/></plist>"},
        {"markup inside the DOCTYPE", "<!DOCTYPE plist <?x?><plist><dict/></plist>"},
        {"a key without a value", plist("<key>speed</key>")},
        {"a value without a key", plist("<real>1</real>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read a = own(c.xml), b = library(c.xml);
        EXPECT_FALSE(parses(a));
        EXPECT_FALSE(parses(b));
        // A refusal by the own reader must say why. When it accepted the XML and only the settings
        // step refused, why may stay empty.
        EXPECT_TRUE(a.ok || !a.why.empty());
    }
}

// Every cut of a real file short of its last '>' leaves an element open.
TEST(ParticleFileReadersTest, TruncatedFilesAreRefusedBothWays) {
    for (const fs::path& file : generatedParticleFiles()) {
        SCOPED_TRACE(file.string());
        const std::string xml = contents(file);
        const std::size_t last = xml.rfind('>');
        ASSERT_NE(last, std::string::npos);
        for (std::size_t n = 0; n < last; ++n) {
            // A view into the whole file: the bytes behind the cut are its real continuation, so a
            // reader that looked past the end of its input would find them and could succeed.
            const std::string_view cut(xml.data(), n);
            const Read a = own(cut), b = library(cut);
            ASSERT_FALSE(a.ok) << "cut at " << n;
            ASSERT_FALSE(b.ok) << "cut at " << n;
            ASSERT_FALSE(a.why.empty());
        }
    }
}

// Our reader is stricter than the library where property lists never go.
TEST(ParticleFileReadersTest, OwnReaderRefusesMarkupPropertyListsDoNotUse) {
    const std::vector<std::string> cases = {
        plist("<?pi x?><key>a</key><real>1</real>"),
        "<plist><dict/></plist>text after",
        "<plist><dict/></plist><plist/>",
        "text before<plist><dict/></plist>",
        plist("<key>a</key><string>&nbsp;</string>"),
        "<plist><dict/></plist><!DOCTYPE plist>",
        plist("<!ELEMENT x ANY><key>a</key><real>1</real>"),
    };
    for (const std::string& xml : cases) {
        const Read a = own(xml);
        EXPECT_FALSE(a.ok) << xml;
        EXPECT_NE(a.why.find("at byte"), std::string::npos) << a.why;
    }
}

// --- inflate ---

struct GzipHeader {
    const char* name = nullptr;
    const char* comment = nullptr;
    bool extra = false;
    bool headerCrc = false;
};

// Packs the input with a single deflate call. windowBits picks the wrapper as well as the window:
// 15 gives a zlib stream, kGzip a gzip one. A header may be passed only with gzip, since
// deflateSetHeader() fails on a zlib stream.
Bytes compress(const Bytes& in, int windowBits, int level, int strategy, const GzipHeader* header = nullptr) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, strategy), Z_OK);
    // zlib keeps the address of gz and reads it while writing the header, so gz and the strings it
    // points to must live until deflate() has run.
    gz_header gz{};
    std::string extra = "ab\x02\x00xy";
    if (header) {
        gz.name = reinterpret_cast<Bytef*>(const_cast<char*>(header->name));
        gz.comment = reinterpret_cast<Bytef*>(const_cast<char*>(header->comment));
        if (header->extra) {
            gz.extra = reinterpret_cast<Bytef*>(extra.data());
            gz.extra_len = uInt(extra.size());
        }
        gz.hcrc = header->headerCrc ? 1 : 0;
        EXPECT_EQ(deflateSetHeader(&zs, &gz), Z_OK);
    }
    // Asked after the header is set, because deflateBound() then counts the header's fields too.
    // All output has to fit: a single call with Z_FINISH returns Z_STREAM_END only if it does.
    Bytes out(deflateBound(&zs, uLong(in.size())) + 64);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Adding 16 to zlib's window bits asks for the gzip wrapper; 15 is the largest window, 32 KiB.
constexpr int kGzip = 15 + 16;

// Pictures the particle files use, and bytes with long repeats and a long stored run.
std::vector<Bytes> samples() {
    std::vector<Bytes> out;
    for (const char* name : {"particals/cover_play_sparkle.plist", "yellowWireTail.plist"}) {
        gb::ParticleConfig c;
        const fs::path plistPath = fs::path(GEARBAY_ASSET_DIR) / name;
        // A picture that can't be found is skipped in silence, so the result holds two to four
        // inputs, and the first is a picture only if one was found. The round-trip test asks for
        // at least three to notice this.
        if (!gb::ParticleSystem::parseConfig(contents(plistPath), c, nullptr) || c.textureFileName.empty())
            continue;
        const std::string png = contents(plistPath.parent_path() / c.textureFileName);
        if (!png.empty()) out.emplace_back(png.begin(), png.end());
    }
    Bytes repeats;
    // In each 35 bytes the first 7 are the low byte of i * 31 and the other 28 run through a, b
    // and c: i = 7 gives 'b', i = 35 gives 1085 mod 256 = 61.
    for (int i = 0; i < 300000; ++i) repeats.push_back(std::uint8_t((i / 7) % 5 == 0 ? i * 31 : 'a' + i % 3));
    out.push_back(repeats);
    // A stored block holds at most 65535 bytes, so 70000 bytes need more than one at level 0.
    Bytes noise(70000);
    std::uint32_t x = 12345;
    for (auto& b : noise) b = std::uint8_t((x = x * 1664525u + 1013904223u) >> 24);
    out.push_back(noise);
    return out;
}

bool inflatesOwn(const Bytes& in, Bytes& out, std::size_t limit = gb::ParticleSystem::kMaxImageBytes) {
    return pf::inflateOwn(in, limit, out);
}
bool inflatesZlib(const Bytes& in, Bytes& out, std::size_t limit = gb::ParticleSystem::kMaxImageBytes) {
    return pf::inflateZlib(in, limit, out);
}

TEST(ParticleFileReadersTest, GzipAndZlibDataInflateTheSameBothWays) {
    const std::vector<Bytes> inputs = samples();
    ASSERT_GE(inputs.size(), 3u) << "the particle pictures were not found";
    const GzipHeader plain, everything{"dot.png", "made here", true, true};
    for (const Bytes& in : inputs) {
        std::vector<Bytes> packed;
        // Each level adds twelve streams: a zlib and a gzip one for each of the five strategies,
        // then a 512-byte window, then a full gzip header. A failure on stream 14 therefore means
        // level 1 (14 / 12 = 1) and a zlib stream with Z_FILTERED (14 % 12 = 2). Level 0 writes
        // stored blocks, and Z_FIXED at the other levels avoids dynamic codes.
        for (const int level : {0, 1, 6, 9}) {
            for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED}) {
                packed.push_back(compress(in, 15, level, strategy));
                packed.push_back(compress(in, kGzip, level, strategy, &plain));
            }
            packed.push_back(compress(in, 9, level, Z_DEFAULT_STRATEGY));
            packed.push_back(compress(in, kGzip, level, Z_DEFAULT_STRATEGY, &everything));
        }
        for (std::size_t k = 0; k < packed.size(); ++k) {
            Bytes a, b;
            ASSERT_TRUE(inflatesOwn(packed[k], a))
                << "stream " << k << " of a " << in.size() << "-byte input";
            ASSERT_TRUE(inflatesZlib(packed[k], b)) << "stream " << k;
            ASSERT_TRUE(a == in) << "stream " << k;
            ASSERT_TRUE(b == in) << "stream " << k;
        }
    }
}

// The cut loop grows n by 1 + n / 8, trying lengths 0 to 8, then 10, 12, 14, 16, 19 and so on: the
// first bytes are covered one by one while long streams stay cheap.
TEST(ParticleFileReadersTest, DamagedDataIsRefusedBothWays) {
    const Bytes picture = samples().front();
    const GzipHeader named{"dot.png", nullptr, true, true};
    const Bytes gzip = compress(picture, kGzip, 9, Z_DEFAULT_STRATEGY, &named);
    const Bytes zlib = compress(picture, 15, 9, Z_DEFAULT_STRATEGY);
    // Level 0 makes the layout known: two zlib header bytes, one block header byte, the block
    // length at 3 and 4, its complement at 5 and 6. Flipping byte 3 makes the two disagree.
    const Bytes stored = compress(picture, 15, 0, Z_DEFAULT_STRATEGY);

    auto with = [](Bytes b, std::size_t at, std::uint8_t value) {
        // The helpers change a copy, so the good streams stay usable for the next case, and at()
        // throws on a position outside the stream.
        b.at(at) = value;
        return b;
    };
    auto flipped = [](Bytes b, std::size_t at) {
        b.at(at) ^= 0x10;
        return b;
    };
    // Trailers are counted from the end. The last eight bytes of gzip are the CRC and then the
    // length, four each, so 8 back is the CRC's first byte and 4 back the length's. A zlib stream
    // ends with a four-byte Adler-32.
    auto fromEnd = [](const Bytes& b, std::size_t back) { return b.size() - back; };
    // Bytes slipped in before the last `back` bytes, the trailer left as it was.
    auto padded = [](Bytes b, std::size_t back) {
        // The data's own final block has already ended the deflate stream, so these bytes stand
        // where the trailer is due. An inflater that took the trailer from the end of the input
        // would find correct values there, and still has to refuse.
        b.insert(b.end() - std::ptrdiff_t(back), {0x03, 0x00, 'x', 'y'});
        return b;
    };
    struct Case {
        const char* what;
        Bytes data;
    };
    // The two zlib header bytes, read as one number, must divide by 31. 0x78BB is 30907 = 31 * 997
    // and passes, which leaves the dictionary flag to be refused; 0x881C is 34844 = 31 * 1124,
    // which leaves the 64 KiB window. Adding 1 to the second byte breaks the division itself. A
    // first block byte of 0x07 sets the final bit and type 3, which deflate reserves.
    std::vector<Case> cases = {
        {"nothing", {}},
        {"one byte", {0x78}},
        {"a gzip header alone", Bytes(gzip.begin(), gzip.begin() + 10)},
        {"gzip: a wrong length in the trailer",
         with(gzip, fromEnd(gzip, 4), std::uint8_t(gzip[fromEnd(gzip, 4)] + 1))},
        {"gzip: a wrong CRC in the trailer", flipped(gzip, fromEnd(gzip, 8))},
        // After 10 fixed bytes, the extra field (2 + 6) and the name (8).
        {"gzip: a wrong header CRC", flipped(gzip, 26)},
        {"gzip: bytes between the data and the trailer", padded(gzip, 8)},
        {"zlib: bytes between the data and the checksum", padded(zlib, 4)},
        {"gzip: a reserved flag", with(gzip, 3, std::uint8_t(gzip[3] | 0x80))},
        {"gzip: not deflate", with(gzip, 2, 7)},
        {"zlib: a bad header check", with(zlib, 1, std::uint8_t(zlib[1] + 1))},
        {"zlib: a preset dictionary", with(with(zlib, 0, 0x78), 1, 0xBB)},
        {"zlib: a window beyond 32 KiB", with(with(zlib, 0, 0x88), 1, 0x1C)},
        {"zlib: a wrong checksum", flipped(zlib, fromEnd(zlib, 1))},
        {"zlib: an invalid block type", with(zlib, 2, 0x07)},
        {"stored: a byte changed", flipped(stored, stored.size() / 2)},
        {"stored: a wrong block length", flipped(stored, 3)},
    };
    // A changed byte anywhere in the compressed body.
    for (std::size_t at = 40; at + 8 < gzip.size(); at += gzip.size() / 23)
        cases.push_back({"gzip: a byte changed", flipped(gzip, at)});
    // Starts behind the two header bytes and stops before the four checksum bytes, so the changed
    // byte lies in the deflate data. The step is a 23rd of the stream and would be 0 for one
    // shorter than 23 bytes.
    for (std::size_t at = 12; at + 4 < zlib.size(); at += zlib.size() / 23)
        cases.push_back({"zlib: a byte changed", flipped(zlib, at)});
    // Cut anywhere.
    for (const Bytes* whole : {&gzip, &zlib, &stored})
        for (std::size_t n = 0; n < whole->size(); n += 1 + n / 8)
            cases.push_back({"cut short", Bytes(whole->begin(), whole->begin() + std::ptrdiff_t(n))});

    for (const Case& c : cases) {
        // The size tells the many "cut short" cases apart.
        SCOPED_TRACE(c.what + (" (" + std::to_string(c.data.size()) + " bytes)"));
        Bytes a, b;
        EXPECT_FALSE(inflatesOwn(c.data, a));
        EXPECT_FALSE(inflatesZlib(c.data, b));
    }
}

// A file cannot make either way hand back more than it allows.
TEST(ParticleFileReadersTest, OutputBeyondTheLimitIsRefusedBothWays) {
    // Equal bytes pack about a thousand to one, so a small stream asks for 1048576 bytes. The
    // limits tried are one byte below that and one above.
    const Bytes big(1u << 20, 'x');
    for (const int windowBits : {15, kGzip}) {
        const GzipHeader plain;
        const Bytes packed =
            compress(big, windowBits, 9, Z_DEFAULT_STRATEGY, windowBits == kGzip ? &plain : nullptr);
        Bytes a, b;
        EXPECT_FALSE(inflatesOwn(packed, a, big.size() - 1));
        EXPECT_FALSE(inflatesZlib(packed, b, big.size() - 1));
        // The vectors are used again after a refusal, so whatever a refused call left in them must
        // not survive into the good result.
        ASSERT_TRUE(inflatesOwn(packed, a, big.size() + 1));
        ASSERT_TRUE(inflatesZlib(packed, b, big.size() + 1));
        EXPECT_TRUE(a == big && b == big);
    }
}

}  // namespace
