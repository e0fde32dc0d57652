// Arbitrary bytes through the description-file parser and, when one parses, its inline
// picture data through the base64 and gzip unpacking.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    gb::ParticleConfig config;
    std::string error;
    if (!gb::ParticleSystem::parseConfig(bytes, config, &error)) return 0;
    // Only a crash or a sanitizer report counts here, not whether the data unpacks.
    std::vector<std::uint8_t> png;
    (void)gb::ParticleSystem::unpackImageData(config.textureImageData, png);
    // The same bytes as inline data on their own: most inputs never reach a valid dict.
    (void)gb::ParticleSystem::unpackImageData(bytes, png);
    return 0;
}
