#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gb {

// Decodes a PNG held in memory with the decoder built into the engine (the browser has no
// system one) into straight RGBA rows from the top. On failure `why` is the decoder's short
// word for it.
bool decodePngBuiltIn(const std::uint8_t* data, std::size_t size, int& width, int& height,
                      std::vector<std::uint8_t>& rgba, std::string& why);

}  // namespace gb
