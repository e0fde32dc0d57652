// The desktop's readers of particle files: pugixml and zlib. The browser build leaves this
// file out and uses ParticleFileOwn.cpp.
#include <zlib.h>

#include <algorithm>
#include <pugixml.hpp>

#include "engine/scene/ParticleFile.h"

namespace gb::particlefile {

namespace {

// Text and other non-element nodes are skipped; with no element left the result is a null node,
// which ends the caller's loop.
pugi::xml_node firstElement(const pugi::xml_node& parent) {
    pugi::xml_node n = parent.first_child();
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
}

pugi::xml_node nextElement(const pugi::xml_node& n) {
    pugi::xml_node s = n.next_sibling();
    while (s && s.type() != pugi::node_element) s = s.next_sibling();
    return s;
}

}  // namespace

// A failure sets why and leaves out as it was, since out is cleared only once the dict is found.
bool readDictPugixml(std::string_view xml, Dict& out, std::string& why) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        why = std::string("not XML: ") + parsed.description();
        return false;
    }
    pugi::xml_node dict = doc.document_element();
    if (std::string_view(dict.name()) == "plist") dict = firstElement(dict);
    if (!dict || std::string_view(dict.name()) != "dict") {
        why = "no top-level dict";
        return false;
    }
    out.clear();
    // Keys and values are not paired here: a key element holding a, then a real element holding 1,
    // give the entries {key, a} and {real, 1}, in document order with duplicates kept.
    for (pugi::xml_node n = firstElement(dict); n; n = nextElement(n))
        out.push_back({n.name(), n.text().get()});
    return true;
}

bool inflateZlib(std::span<const std::uint8_t> in, std::size_t limit, std::vector<std::uint8_t>& out) {
    z_stream zs{};
    // 15 + 32: a gzip or a zlib header, told apart by the stream itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    out.clear();
    constexpr std::size_t kChunk = 64 * 1024;
    int rc = Z_OK;
    // Truncated input ends the loop too: when no progress is possible, inflate returns
    // Z_BUF_ERROR.
    while (rc == Z_OK) {
        if (out.size() >= limit) break;
        const std::size_t had = out.size();
        out.resize(std::min(had + kChunk, limit));
        zs.next_out = out.data() + had;
        zs.avail_out = uInt(out.size() - had);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Cuts the unfilled tail, so size() counts real bytes and the next chunk starts right
        // after them.
        out.resize(out.size() - zs.avail_out);
    }
    inflateEnd(&zs);
    // On false, out may still hold partial output, as when the limit stopped an unfinished stream.
    return rc == Z_STREAM_END;
}

}  // namespace gb::particlefile
