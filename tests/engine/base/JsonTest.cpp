#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Json.h"

namespace {

using gb::Json;

// Trace lines and scene dumps are read back with parse(), so whatever dump() writes must come
// back unchanged, structure and bytes alike.
TEST(JsonTest, NestedValuesSurviveDumpAndParse) {
    Json doc = Json::object({
        {"name", Json("car 1")},
        {"frame", Json(1234)},
        {"pos", Json::array({Json(153.80283f), Json(-506), Json(0.5)})},
        {"flags", Json::array({Json(true), Json(false), Json()})},
        {"root", Json::object({{"children", Json::array({Json::object({{"name", Json("wheel[1]")}}),
                                                         Json::array(), Json::object()})}})},
        {"text", Json("quote \" backslash \\ slash / newline \n tab \t return \r bell \x07 nul")},
        {"unicode", Json("\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x9a\x97")},
    });
    // A NUL inside a string must not cut it short.
    doc.set("nul", Json(std::string("a\0b", 3)));

    const std::string text = doc.dump();
    const auto back = Json::parse(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->dump(), text);

    // Keys keep their order; values their type.
    const Json::Object& obj = back->asObject();
    ASSERT_EQ(obj.size(), 8u);
    EXPECT_EQ(obj[0].first, "name");
    EXPECT_EQ(obj[7].first, "nul");
    EXPECT_EQ(back->find("text")->asString(), doc.find("text")->asString());
    EXPECT_EQ(back->find("unicode")->asString(), doc.find("unicode")->asString());
    EXPECT_EQ(back->find("nul")->asString(), std::string("a\0b", 3));
    EXPECT_EQ(back->find("frame")->asNumber(), 1234.0);
    const Json::Array& pos = back->find("pos")->asArray();
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_EQ(float(pos[0].asNumber()), 153.80283f);
    EXPECT_TRUE(back->find("flags")->asArray()[2].isNull());
    const Json& child = back->find("root")->find("children")->asArray()[0];
    EXPECT_EQ(child.find("name")->asString(), "wheel[1]");
    EXPECT_TRUE(back->find("root")->find("children")->asArray()[1].isArray());
    EXPECT_TRUE(back->find("root")->find("children")->asArray()[2].isObject());
}

TEST(JsonTest, StringsAreQuotedAsValidJson) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"plain", R"("plain")"},
        {"a\"b", R"("a\"b")"},
        {"a\\b", R"("a\\b")"},
        {"line\nnext", R"("line\nnext")"},
        {"\t\r", R"("\t\r")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {std::string(1, '\0'), R"("\u0000")"},
        // Bytes above ASCII go out as they are: the text is UTF-8.
        {"\xc3\xa9", "\"\xc3\xa9\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Json(c.in).dump(), c.out) << c.out;
}

TEST(JsonTest, EscapesDecodeToUtf8) {
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {R"("\"\\\/")", "\"\\/"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9")", "A\xc3\xa9"},
        {R"("\u65E5")", "\xe6\x97\xa5"},
        // A surrogate pair is one character outside the basic plane.
        {R"("\ud83d\ude97")", "\xf0\x9f\x9a\x97"},
        {R"("\u0000")", std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        const auto v = Json::parse(c.in);
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_EQ(v->asString(), c.out) << c.in;
    }
}

// A surrogate that is not half of a pair is no character: it reads as U+FFFD and must not
// swallow what follows it.
TEST(JsonTest, LoneSurrogatesBecomeReplacementCharacters) {
    const std::string fffd = "\xef\xbf\xbd";
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {R"("\ud800\u0041")", fffd + "A"},
        {R"("\ud800x")", fffd + "x"},
        {R"("\ud800")", fffd},
        {R"("\udc00\ud83d\ude97")", fffd + "\xf0\x9f\x9a\x97"},
        {R"("\ud83d\ud83d\ude97")", fffd + "\xf0\x9f\x9a\x97"},
    };
    for (const auto& c : cases) {
        const auto v = Json::parse(c.in);
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_EQ(v->asString(), c.out) << c.in;
    }
}

TEST(JsonTest, NumbersPrintShortest) {
    const struct {
        Json value;
        const char* out;
    } cases[] = {
        // Floats print as the shortest decimal that reads back as the same float.
        {Json(153.80283f), "153.80283"},
        {Json(0.1f), "0.1"},
        {Json(1.0f / 3.0f), "0.33333334"},
        {Json(-2.75f), "-2.75"},
        {Json(506.0f), "506"},
        // Whole numbers print without a fraction.
        {Json(0), "0"},
        {Json(42), "42"},
        {Json(-7), "-7"},
        {Json(3.0), "3"},
        {Json(-0.0), "0"},
        {Json(4294967295u), "4294967295"},
        {Json(1234567890123LL), "1234567890123"},
        {Json(2.5), "2.5"},
        {Json(0.1), "0.1"},
        {Json(1.0 / 60.0), "0.016666666666666666"},
        // JSON has no NaN or infinity.
        {Json(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Json(std::numeric_limits<double>::infinity()), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.dump(), c.out);
}

TEST(JsonTest, LargeAndSmallNumbersReadBackExactly) {
    for (double v : {1e15, 1e20, -1e300, 1e-7, 5e-324, 123456.789, 9007199254740993.0}) {
        const std::string text = Json(v).dump();
        const auto back = Json::parse(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->asNumber(), v) << text;
    }
}

TEST(JsonTest, ValidDocumentsWithWhitespaceParse) {
    const char* cases[] = {
        "null",
        "true",
        "false",
        "0",
        "-0",
        "-12.5e-3",
        "1E+2",
        "\"\"",
        "[]",
        "{}",
        " \t\r\n[ 1 , { \"a\" : [ ] } ] \n",
    };
    for (const char* c : cases) EXPECT_TRUE(Json::parse(c).has_value()) << c;
}

TEST(JsonTest, MalformedInputIsRejected) {
    const char* cases[] = {
        // empty and truncated
        "",
        "   ",
        "[",
        "{",
        "[1,2",
        "{\"a\":1",
        "{\"a\":",
        "{\"a\"",
        "\"abc",
        "\"abc\\",
        "tru",
        "nul",
        "fals",
        "-",
        "\"\\u12",
        // trailing garbage
        "1 2",
        "{} x",
        "[]]",
        "truex",
        "null,",
        "\"a\"\"b\"",
        // bad structure
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{1:2}",
        "[1 2]",
        "{\"a\":1 \"b\":2}",
        "'a'",
        // bad escapes
        "\"\\x41\"",
        "\"\\u12G4\"",
        "\"\\U0041\"",
        "\"\\'\"",
    };
    for (const char* c : cases) {
        std::string error;
        EXPECT_FALSE(Json::parse(c, &error).has_value()) << "accepted: " << c;
    }
}

// dump() always escapes them, so a raw one means the text was not written by us.
TEST(JsonTest, RawControlCharactersInStringsAreRejected) {
    for (const char* c : {"\"line\nbreak\"", "\"tab\there\"", "[\"\x01\"]", "{\"a\x1f\":1}"})
        EXPECT_FALSE(Json::parse(c).has_value()) << "accepted: " << c;
}

// strtod reads more than JSON allows; a parser built on it must hold the grammar itself.
TEST(JsonTest, NumbersOutsideTheGrammarAreRejected) {
    const char* cases[] = {"0x10", "NaN", "nan", "Infinity", "-inf", "+1", ".5", "1.", "01", "[1.e3]"};
    for (const char* c : cases) EXPECT_FALSE(Json::parse(c).has_value()) << "accepted: " << c;
}

TEST(JsonTest, DeepNestingFailsWithoutCrashing) {
    const int depth = 1000;
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    const std::string objects = [&] {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "{\"a\":";
        s += "1";
        s += std::string(depth, '}');
        return s;
    }();
    const std::string unclosed(200000, '[');
    for (const std::string* text : {&arrays, &objects, &unclosed}) {
        std::string error;
        EXPECT_FALSE(Json::parse(*text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    // Nesting as deep as any scene dump still reads.
    const std::string modest = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(Json::parse(modest).has_value());
}

TEST(JsonTest, ErrorsSayWhere) {
    std::string error;
    EXPECT_FALSE(Json::parse("[1, 2, x]", &error).has_value());
    EXPECT_NE(error.find("offset 7"), std::string::npos) << error;
}

TEST(JsonTest, SetReplacesInPlaceAndAppendsNewKeys) {
    Json o = Json::object({{"a", Json(1)}, {"b", Json(2)}});
    o.set("a", Json("x"));
    o.set("c", Json(3));
    EXPECT_EQ(o.dump(), R"({"a":"x","b":2,"c":3})");
    EXPECT_EQ(o.find("missing"), nullptr);
    EXPECT_EQ(Json(5).find("a"), nullptr);
}

}  // namespace
