#include "engine/base/NumberText.h"

#include <locale.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace gb {

namespace {

// printf and strtod follow the C library's locale; number text here is always the "C" one,
// whatever the host set.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t previous_;
};

// strtod reports range through errno; the caller's errno is not ours to change.
class ErrnoScope {
public:
    ErrnoScope() : saved_(errno) {}
    ~ErrnoScope() { errno = saved_; }
    ErrnoScope(const ErrnoScope&) = delete;
    ErrnoScope& operator=(const ErrnoScope&) = delete;

private:
    int saved_;
};

template <class T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
bool sameBits(T a, T b) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    return bitCast<Bits>(a) == bitCast<Bits>(b);
}

// A positive decimal mantissa × 10^(exponent - digits + 1): `digits` significant digits, the
// first one non-zero, so the value reads d.ddd × 10^exponent.
struct Decimal {
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
};

std::uint64_t powerOfTen(int n) {
    std::uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// The nearest `digits`-digit decimal to a positive finite value, as printf rounds it.
Decimal nearestDecimal(double value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    Decimal d;
    d.digits = digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.mantissa = d.mantissa * 10 + std::uint64_t(*p - '0');
    d.exponent = std::atoi(p + 1);
    return d;
}

// The next n-digit decimal up: 1.00e5 follows 9.99e4.
Decimal nextUp(Decimal d) {
    const std::uint64_t low = powerOfTen(d.digits - 1);
    if (++d.mantissa == low * 10) {
        d.mantissa = low;
        ++d.exponent;
    }
    return d;
}

// Significant digits as text, most significant first; returns the end.
char* writeDigits(const Decimal& d, char* out) {
    std::uint64_t m = d.mantissa;
    for (int i = d.digits - 1; i >= 0; --i, m /= 10) out[i] = char('0' + m % 10);
    return out + d.digits;
}

std::string digitText(const Decimal& d) {
    char buf[24];
    return std::string(buf, writeDigits(d, buf));
}

// d.ddde+XX, at least two exponent digits; returns the end of what it wrote (no terminator).
char* writeScientific(const Decimal& d, char* out) {
    char digits[24];
    writeDigits(d, digits);
    *out++ = digits[0];
    if (d.digits > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, std::size_t(d.digits - 1));
        out += d.digits - 1;
    }
    *out++ = 'e';
    *out++ = d.exponent < 0 ? '-' : '+';
    const int e = std::abs(d.exponent);
    if (e >= 100) *out++ = char('0' + e / 100);
    *out++ = char('0' + e / 10 % 10);
    *out++ = char('0' + e % 10);
    return out;
}

std::string scientific(const Decimal& d) {
    char buf[32];
    return std::string(buf, writeScientific(d, buf));
}

template <class T>
bool readsBack(const Decimal& d, T value) {
    char buf[32];
    *writeScientific(d, buf) = '\0';
    return sameBits(readBack<T>(buf), value);
}

// Of the n-digit decimals that read back, the nearest: printf's rounding gives it, unless it
// falls just outside the values that read back while the one on the other side is still
// inside. That only happens at a power of two, whose gap below is half the gap above, so the
// other one is always the next one up.
template <class T>
bool roundTripDecimal(T value, int digits, Decimal& out) {
    const Decimal nearest = nearestDecimal(double(value), digits);
    for (const Decimal& d : {nearest, nextUp(nearest)})
        if (readsBack(d, value)) {
            out = d;
            return true;
        }
    return false;
}

template <class T>
Decimal shortestDecimal(T value) {
    // Whether some n-digit decimal reads back only grows with n, and most values need nearly
    // all the digits there are: so the search gallops down from the top, then halves the gap.
    int low = 0;                                      // known not to read back
    int high = std::numeric_limits<T>::max_digits10;  // always reads back
    Decimal best;
    bool found = false;
    for (int stride = 1; low + 1 < high; stride *= 2) {
        const int n = std::max(high - stride, 1);
        Decimal d;
        if (!roundTripDecimal(value, n, d)) {
            low = n;
            break;
        }
        best = d;
        found = true;
        high = n;
    }
    while (low + 1 < high) {
        const int mid = (low + high) / 2;
        Decimal d;
        if (roundTripDecimal(value, mid, d)) {
            best = d;
            found = true;
            high = mid;
        } else {
            low = mid;
        }
    }
    if (!found) roundTripDecimal(value, high, best);
    return best;
}

template <class T>
std::string fixed(const Decimal& d, T value) {
    // A whole number is written out exactly: as many characters, and nearer the value than
    // the shortest digits padded with zeros.
    if (d.exponent >= d.digits - 1) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", double(value));
        return buf;
    }
    const std::string digits = digitText(d);
    if (d.exponent >= 0)
        return digits.substr(0, std::size_t(d.exponent + 1)) + '.' +
               digits.substr(std::size_t(d.exponent + 1));
    return "0." + std::string(std::size_t(-d.exponent - 1), '0') + digits;
}

std::to_chars_result put(char* first, char* last, bool negative, const std::string& text) {
    const std::size_t size = text.size() + (negative ? 1 : 0);
    if (std::size_t(last - first) < size) return {last, std::errc::value_too_large};
    if (negative) *first++ = '-';
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result toCharsPortable(char* first, char* last, T value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return put(first, last, negative, "nan");
    if (std::isinf(value)) return put(first, last, negative, "inf");
    if (value == 0) return put(first, last, negative, "0");
    const CLocaleScope cLocale;
    const ErrnoScope keepErrno;
    const T magnitude = std::fabs(value);
    const Decimal d = shortestDecimal(magnitude);
    const std::string sci = scientific(d);
    const std::string fix = fixed(d, magnitude);
    return put(first, last, negative, fix.size() <= sci.size() ? fix : sci);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether [p, last) starts with `word`, in any case.
bool startsWith(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || lower(*p) != *word) return false;
    return true;
}

template <class T>
std::from_chars_result fromCharsPortable(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (startsWith(p, last, "inf")) {
        p += 3;
        if (startsWith(p, last, "inity")) p += 5;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        // An optional "(chars)" of letters, digits and '_' belongs to it; anything else does not.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }

    bool digits = false;
    bool nonZero = false;
    const auto digitRun = [&] {
        for (; p != last && isDigit(*p); ++p) {
            digits = true;
            nonZero |= *p != '0';
        }
    };
    digitRun();
    if (p != last && *p == '.') {
        ++p;
        digitRun();
    }
    if (!digits) return {first, std::errc::invalid_argument};
    // An exponent counts only with digits; "1e" and "1e+" end before the 'e'.
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) ++q;
            p = q;
        }
    }

    // strtod accepts more than this (spaces, '+', hex) and wants a terminated string, so it
    // reads only the part already checked.
    const std::string text(first, p);
    const CLocaleScope cLocale;
    const ErrnoScope keepErrno;
    const T v = readBack<T>(text.c_str());
    // Rounding to infinity or, from non-zero digits, to zero is out of range; a subnormal is not.
    if (std::isinf(v) || (v == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

}  // namespace

namespace portable {

std::to_chars_result toChars(char* first, char* last, double value) {
    return toCharsPortable(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return toCharsPortable(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return fromCharsPortable(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return fromCharsPortable(first, last, value);
}

}  // namespace portable

// The library's own where it has floating-point <charconv>: faster, and what the desktop's
// dumps and traces were always written with. GEARBAY_PORTABLE_NUMBER_TEXT builds a desktop
// that writes and reads numbers as the web build does, to compare the two.
#if defined(__cpp_lib_to_chars) && !defined(GEARBAY_PORTABLE_NUMBER_TEXT)
std::to_chars_result toChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
#else
std::to_chars_result toChars(char* first, char* last, double value) {
    return portable::toChars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return portable::toChars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return portable::fromChars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return portable::fromChars(first, last, value);
}
#endif

std::string shortestText(double value) {
    char buf[kNumberTextMax];
    return std::string(buf, toChars(buf, buf + sizeof buf, value).ptr);
}

std::string shortestText(float value) {
    char buf[kNumberTextMax];
    return std::string(buf, toChars(buf, buf + sizeof buf, value).ptr);
}

}  // namespace gb
