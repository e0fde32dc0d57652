#pragma once

#include <cstddef>
#include <string>

#include "android/asset_manager.h"

namespace assetstub {

// A manager over the files under `folder`, named by their paths below it, as in a package:
// no leading slash, no "..", folders are no assets. Lives to the end of the process.
AAssetManager* folderManager(const std::string& folder);
// Every read gives at most this many bytes, as a compressed entry does; 0 for whole reads.
void setMostBytesPerRead(std::size_t bytes);
// Assets open now, and opened in all.
int openAssets();
int assetsOpened();

}  // namespace assetstub
