#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The two outside formats in a particle description file: the XML property list itself and
// the gzip or zlib data of an inline picture. The desktop reads them with pugixml and zlib; the
// browser has neither, so it reads them with a small XML reader of the engine's own and
// stb_image's inflate. Both ways are built on the desktop, where tests hold them to the same
// results.
namespace gb::particlefile {

// One element directly inside the top-level <dict>: its name and its text, which is the
// first run of text or CDATA directly inside it (entities decoded, line ends made "\n",
// runs of only white space left out), or empty.
struct DictItem {
    std::string name;
    std::string text;
    bool operator==(const DictItem&) const = default;
};
using Dict = std::vector<DictItem>;

// The elements inside the file's <dict> (either the root or the first element in <plist>), in
// file order; false with a reason when the text is not XML or has no such dict.
[[nodiscard]] bool readDictOwn(std::string_view xml, Dict& out, std::string& why);
// gzip or zlib data to the bytes it holds; false when it is neither, is damaged or its
// checksums disagree, or when it holds more than `limit` bytes.
[[nodiscard]] bool inflateOwn(std::span<const std::uint8_t> in, std::size_t limit,
                              std::vector<std::uint8_t>& out);

#ifndef __EMSCRIPTEN__
[[nodiscard]] bool readDictPugixml(std::string_view xml, Dict& out, std::string& why);
[[nodiscard]] bool inflateZlib(std::span<const std::uint8_t> in, std::size_t limit,
                               std::vector<std::uint8_t>& out);
#endif

// What this build reads files with.
inline bool readDict(std::string_view xml, Dict& out, std::string& why) {
#ifdef __EMSCRIPTEN__
    return readDictOwn(xml, out, why);
#else
    return readDictPugixml(xml, out, why);
#endif
}

inline bool inflate(std::span<const std::uint8_t> in, std::size_t limit, std::vector<std::uint8_t>& out) {
#ifdef __EMSCRIPTEN__
    return inflateOwn(in, limit, out);
#else
    return inflateZlib(in, limit, out);
#endif
}

}  // namespace gb::particlefile
