#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <version>

namespace gb {

// Room for the longest text toChars writes for a float or a double ("-2.2250738585072014e-308").
inline constexpr std::size_t kNumberTextMax = 32;

// Shortest text that reads back to the very same value, laid out as std::to_chars(first, last,
// value) lays it out: fixed or scientific, whichever is shorter, fixed on a tie. A buffer that
// is too small gives {last, value_too_large}.
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);

// Reads what std::from_chars(first, last, value) reads with chars_format::general: an optional
// '-' (no '+', no spaces, no hex), digits with an optional point and exponent, or inf, infinity
// and nan in any case. No digits gives invalid_argument at `first`; a value too large or too
// small for the type gives result_out_of_range. On an error `value` is left as it was.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

std::string shortestText(double value);
std::string shortestText(float value);

// The same by printf and strtod, for a library without floating-point <charconv>. Always built,
// so that the desktop tests hold it to the library's answers byte for byte.
namespace portable {
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
}  // namespace portable

// std::bit_cast where the library has it.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To bitCast(const From& from)
noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace gb
