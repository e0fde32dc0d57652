/*
 * Holds the portable number writer and reader to the standard library's to_chars and from_chars,
 * for both float and double. Writing is checked on hand-picked values and on random bit patterns,
 * and each text is read back to the bits it came from. Reading is also checked on odd and
 * malformed texts, where the error, the length consumed and the value left behind must all agree.
 * A last test covers the helpers that engine code calls.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/base/NumberText.h"

namespace {

// The portable text is what the web build writes and reads; the desktop library's to_chars and
// from_chars are the reference it has to match byte for byte.

template <class T>
std::string libraryText(T v) {
    char buf[64];
    // The library writes no terminating zero, so the string is cut at the returned pointer. 64
    // bytes are plenty: the shortest text of a double takes at most 24 characters.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

template <class T>
std::string portableText(T v) {
    char buf[64];
    const auto r = gb::portable::toChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Equality on the numbers themselves would take -0 for 0 and would fail for a NaN even against
// itself, so values are compared as integers holding the same bits.
template <class T>
auto bitsOf(T v) {
    return std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(v);
}

// Every power of two (lopsided intervals: the nearest n-digit decimal of 2^-1017 or 2^87f falls
// just outside while the one on the other side reads back), zeros, ties of printf's rounding,
// subnormals, the extremes, and the values either side of where fixed and scientific swap.
template <class T>
std::vector<T> awkwardValues() {
    using L = std::numeric_limits<T>;
    // The list is written once for both types, so some entries change when converted: 16777217 has
    // no float of its own and becomes 16777216.
    std::vector<T> v = {T(0),
                        T(-0.0),
                        T(1),
                        T(-1),
                        T(0.1),
                        T(0.3),
                        T(1) / T(3),
                        T(2) / T(3),
                        T(0.5),
                        T(1.5),
                        T(2.5),
                        T(9.5),
                        T(0.125),
                        T(0.375),
                        T(99.5),
                        T(1e4),
                        T(1e5),
                        T(123456),
                        T(1234567),
                        T(1e15),
                        T(1e16),
                        T(1e17),
                        T(1e20),
                        T(1e21),
                        T(1e22),
                        T(1e23),
                        T(9.5e21),
                        T(1e-4),
                        T(1e-5),
                        T(1e-6),
                        T(1e-7),
                        T(1.5e-7),
                        T(9.99999e-8),
                        T(153.80283),
                        T(960),
                        T(-506.25),
                        T(16777216),
                        T(16777217),
                        T(123456789012345683968.0),
                        L::denorm_min(),
                        -L::denorm_min(),
                        L::denorm_min() * 3,
                        L::min(),
                        std::nextafter(L::min(), T(0)),
                        L::max(),
                        L::lowest(),
                        L::epsilon(),
                        std::nextafter(T(1), T(2)),
                        std::nextafter(T(1), T(0)),
                        std::nextafter(T(1e21), T(0)),
                        std::nextafter(T(1e-7), T(1)),
                        L::infinity(),
                        -L::infinity(),
                        L::quiet_NaN(),
                        -L::quiet_NaN()};
    // The loop starts at the smallest subnormal and ends at the largest power of two: for double
    // -1021 - 53 = -1074 up to 1023, for float -125 - 24 = -149 up to 127.
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) v.push_back(std::ldexp(T(1), e));
    return v;
}

// Checks writing, reading back and a buffer that is too small, all for the same value. The text
// read back is the library's, so a mistake in the writer cannot hide one in the reader.
template <class T>
void expectSameTextAsLibrary() {
    for (const T v : awkwardValues<T>()) {
        const std::string expected = libraryText(v);
        EXPECT_EQ(portableText(v), expected) << std::hexfloat << v;
        // A NaN's text does not carry its payload bits, so a comparison of bits would ask for more
        // than the text holds.
        if (!std::isnan(v)) {
            T back = 0;
            ASSERT_EQ(gb::portable::fromChars(expected.data(), expected.data() + expected.size(), back).ec,
                      std::errc())
                << expected;
            EXPECT_EQ(bitsOf(back), bitsOf(v)) << expected;
        }
        // One character short is refused as the library refuses it.
        char buf[64];
        // The texts are not empty, so the limit stays within the buffer. For 0.1 the text has
        // three characters and the writer is offered two; it has to return the end it was given
        // along with the error.
        char* const last = buf + expected.size() - 1;
        const auto r = gb::portable::toChars(buf, last, v);
        EXPECT_EQ(r.ec, std::errc::value_too_large) << expected;
        EXPECT_EQ(r.ptr, last) << expected;
    }
}

TEST(NumberTextTest, AwkwardValuesWriteAsTheLibraryDoes) {
    expectSameTextAsLibrary<double>();
    expectSameTextAsLibrary<float>();
}

template <class T>
void expectRandomPatternsMatch(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    using Bits = decltype(bitsOf(T()));
    for (int i = 0; i < count; ++i) {
        // For float the 64-bit draw is cut to its low 32 bits, so every float pattern can come up.
        const T v = std::bit_cast<T>(Bits(random()));
        const std::string expected = libraryText(v);
        const std::string text = portableText(v);
        ASSERT_EQ(text, expected) << std::hexfloat << v;
        T back = 0;
        const auto r = gb::portable::fromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
        // Only the kind and the sign of a NaN survive as text, so only those are compared.
        if (std::isnan(v))
            ASSERT_TRUE(std::isnan(back) && std::signbit(back) == std::signbit(v)) << text;
        else
            ASSERT_EQ(bitsOf(back), bitsOf(v)) << text;
    }
}

// Random bit patterns cover every exponent and sign evenly, NaNs and subnormals included.
TEST(NumberTextTest, RandomBitPatternsWriteAndReadAsTheLibraryDoes) {
    // The seeds are fixed so that a failing pattern comes up again on the next run.
    expectRandomPatternsMatch<double>(20261225, 150000);
    expectRandomPatternsMatch<float>(1225, 150000);
}

// Compares error, stopping point and value. For "123abc" both readers must stop after three
// characters with 123; for "1e+" they must stop after the 1. Both variables start at the same 7,
// so a reader that writes to its output on an error is noticed.
template <class T>
void expectSameParseAsLibrary(const std::string& text) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    T expected = T(7);
    T got = T(7);  // left alone on an error
    const auto want = std::from_chars(first, last, expected, std::chars_format::general);
    const auto r = gb::portable::fromChars(first, last, got);
    EXPECT_EQ(int(r.ec), int(want.ec)) << '"' << text << '"';
    EXPECT_EQ(r.ptr - first, want.ptr - first) << '"' << text << '"';
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(got) && std::signbit(got) == std::signbit(expected)) << '"' << text << '"';
    else
        EXPECT_EQ(bitsOf(got), bitsOf(expected)) << '"' << text << '"';
}

// Where from_chars and strtod part ways (spaces, '+', hex, an unfinished exponent, nan(...)),
// the range errors at both ends, and subnormals that are in range.
TEST(NumberTextTest, ParsingAcceptsAndRefusesWhatTheLibraryDoes) {
    // Several entries sit on either side of a rounding limit. Half the smallest double is about
    // 2.47032822920623272e-324, so the text ending in 327 rounds to zero and is out of range,
    // while the one ending in 328 rounds up to the smallest subnormal. In the same way
    // 1.7976931348623158e308 still rounds to the largest double and 1.7976931348623159e308 does
    // not.
    const std::vector<std::string> texts = {
        "1",
        "-0",
        "0.1",
        "1.5e3",
        "1E3",
        "1e-5",
        "123abc",
        "1.2.3",
        "--1",
        "-inf",
        "InFiNiTy",
        "infin",
        "nan",
        "-nan",
        "nanx",
        "NAN(1_a)",
        "nan()",
        "nan(",
        "nan(a b)",
        " 1",
        "\t1",
        "+1",
        "0x1p3",
        "0X1",
        "1e",
        "1e+",
        "1e+x",
        "1e-",
        ".5",
        "5.",
        ".",
        "-",
        "",
        "-.e1",
        "e5",
        "0000.0000e0001",
        "1e400",
        "-1e400",
        "1e-400",
        "-1e-400",
        "4.9e-324",
        "2e-324",
        "3e-324",
        "1e-310",
        "1e-45",
        "1e-39",
        "7e-46",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "3.4028235e38",
        "3.4028236e38",
        "3.40282357e38",
        "1e39",
        "1e99999999999999999999",
        "1e-99999999999999999999",
        "0e99999",
        "00e-99999999999",
        "0.000000000000000000000000000000000000000000000000000000000000000000000000001e75",
        "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000",
        "1,5",
        "1_000",
        "١"};
    for (const std::string& text : texts) {
        expectSameParseAsLibrary<double>(text);
        expectSameParseAsLibrary<float>(text);
    }
}

// The helper the engine calls reads back what it writes, on whichever path this library takes.
TEST(NumberTextTest, EngineHelperRoundTrips) {
    for (const double v : {0.1, -2.5e-300, 1e21, 153.80283}) {
        const std::string text = gb::shortestText(v);
        EXPECT_EQ(text, libraryText(v));
        double back = 0;
        EXPECT_EQ(gb::fromChars(text.data(), text.data() + text.size(), back).ec, std::errc());
        // Plain equality is enough here, as the list holds no zero and no NaN.
        EXPECT_EQ(back, v);
    }
    // Floats need their own overload: 0.1f written as a double would come out as
    // 0.10000000149011612 and not 0.1.
    for (const float v : {0.1f, 153.80283f, 3.4028235e38f}) {
        const std::string text = gb::shortestText(v);
        EXPECT_EQ(text, libraryText(v));
        float back = 0;
        EXPECT_EQ(gb::fromChars(text.data(), text.data() + text.size(), back).ec, std::errc());
        EXPECT_EQ(back, v);
    }
}

}  // namespace
