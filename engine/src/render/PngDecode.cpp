/*
 * Builds a private copy of stb_image, cut down to PNGs in memory, and wraps it in one function
 * that copies the decoded pixels into the caller's vector and frees the library's buffer.
 */
#include "render/PngDecode.h"

#include <climits>
#include <cstdlib>

// Static, so that another file of the engine may build its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wold-style-cast"
#pragma clang diagnostic ignored "-Wshadow"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wduplicated-branches"
#endif
#include <stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gb {

// On failure only `why` is written; the size and `rgba` keep what they held. On success `why` is
// left alone.
bool decodePngBuiltIn(const std::uint8_t* data, std::size_t size, int& width, int& height,
                      std::vector<std::uint8_t>& rgba, std::string& why) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (size > std::size_t(INT_MAX)) {
        why = "too big";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Four channels asked for: grey, palette and RGB pictures come opaque, as RGBA.
    stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!px) {
        const char* reason = stbi_failure_reason();
        // Keeps `why` from being empty after a failed decode.
        why = reason && *reason ? reason : "cannot be decoded";
        return false;
    }
    width = w;
    height = h;
    // The 4 is the count asked for, not `channels`, which reports the file's own: a 2 x 3 RGB
    // picture still gives 2 * 3 * 4 = 24 bytes.
    rgba.assign(px, px + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(px);
    return true;
}

}  // namespace gb
