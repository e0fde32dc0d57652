#pragma once

#include <cstdint>
#include <string>

namespace gb {

// Appends one code point (at most U+10FFFF) as standard UTF-8.
void appendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace gb
