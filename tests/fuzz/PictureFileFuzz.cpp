// Arbitrary bytes through picture decoding as a picture file goes: the size check on the
// header, our generator's own chunks, the decoder, and the coverage of whatever decodes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An old GPU's limit: what passes the check stays well inside the fuzzer's memory limit.
    static const bool limited = [] {
        gb::TextureCache::setMaxTextureSide(2048);
        return true;
    }();
    (void)limited;
    const std::vector<std::uint8_t> bytes(data, data + size);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string why;
    if (!gb::decodeImage(bytes, w, h, px, &why)) return 0;
    // A picture that decodes holds every texel its size says, within the limit.
    if (w < 1 || h < 1 || w > 2048 || h > 2048 || px.size() != std::size_t(w) * std::size_t(h) * 4)
        __builtin_trap();
    (void)gb::coverageOf(px, w, h);
    return 0;
}
