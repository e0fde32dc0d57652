// Arbitrary bytes through the description-file parser and, when one parses, its inline
// picture data through the base64 and gzip unpacking; and through the browser's own readers,
// which may refuse more than the libraries but must never accept something else.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ParticleFile.h"
#include "engine/scene/ParticleSystem.h"

namespace {

void ownAgreesWithTheLibraries(std::string_view bytes) {
    namespace pf = gb::particlefile;
    pf::Dict own, library;
    std::string why;
    if (pf::readDictOwn(bytes, own, why) && (!pf::readDictPugixml(bytes, library, why) || own != library))
        std::abort();
    const std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size());
    std::vector<std::uint8_t> a, b;
    constexpr std::size_t kLimit = 1u << 20;
    if (pf::inflateOwn(raw, kLimit, a) && (!pf::inflateZlib(raw, kLimit, b) || a != b)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ownAgreesWithTheLibraries(bytes);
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
