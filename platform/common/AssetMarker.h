#pragma once

#include <string>

namespace gb {

// The asset generator writes this at the root of every folder it fills, with the version of
// the folder's layout; a program reads only folders of its own version.
inline constexpr const char* kAssetMarker = "gearbay-assets.json";
inline constexpr int kAssetVersion = 1;

struct AssetMarker {
    enum class State { Missing, Damaged, OtherVersion, Ours };
    State state = State::Missing;
    // The version the marker gives, as JSON text, when it gives one.
    std::string version;
};

// Reads the marker in `folder`; each program words the answer for its own user.
AssetMarker readAssetMarker(const std::string& folder);

}  // namespace gb
