/*
 * Opens the marker in an asset folder and sorts it into one of four states. A file that cannot be
 * opened leaves the default, Missing; after that the parsed text decides between Damaged,
 * OtherVersion and Ours.
 */
#include "AssetMarker.h"

#include <cstdio>
#include <optional>

#include "engine/base/Json.h"

namespace gb {

AssetMarker readAssetMarker(const std::string& folder) {
    AssetMarker marker;
    const std::string path = folder + "/" + kAssetMarker;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return marker;
    std::string text;
    char buf[1024];
    // The marker is a line; anything much longer is not one.
    for (std::size_t n = 0; text.size() < 65536 && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    const std::optional<Json> json = Json::parse(text);
    const Json* version = json && json->isObject() ? json->find("version") : nullptr;
    if (!version || !version->isNumber()) {
        marker.state = AssetMarker::State::Damaged;
        return marker;
    }
    // Filled in before the comparison, so an OtherVersion answer carries the number its message
    // needs.
    marker.version = version->dump();
    marker.state =
        version->asNumber() == kAssetVersion ? AssetMarker::State::Ours : AssetMarker::State::OtherVersion;
    return marker;
}

}  // namespace gb
