/*
 * Stands in for the platform's native asset calls by serving files from a plain folder. A folder
 * manager carries the root; opening a name below it copies the whole file into memory, and reads
 * and seeks then move a position inside that copy until close frees it. Process-wide atomics count
 * opens and closes and hold the cap on bytes per read.
 */
#include "AssetStub.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "android/asset_manager_jni.h"

struct AAssetManager {
    std::filesystem::path folder;
};

// The whole file read at open: what it holds then is what the asset gives.
struct AAsset {
    std::vector<char> bytes;
    off64_t at = 0;
};

namespace {

std::atomic<std::size_t> mostPerRead{0};
std::atomic<int> open{0};
std::atomic<int> opened{0};

bool isAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    // The path is checked part by part, so "a/../b" is refused while a name like "a..b" passes.
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace

namespace assetstub {

AAssetManager* folderManager(const std::string& folder) {
    static std::mutex mutex;
    static std::deque<AAssetManager> managers;  // never moved, as a deque grows at its end
    std::lock_guard<std::mutex> lock(mutex);
    return &managers.emplace_back(AAssetManager{folder});
}
void setMostBytesPerRead(std::size_t bytes) { mostPerRead = bytes; }
int openAssets() { return open; }
int assetsOpened() { return opened; }

}  // namespace assetstub

extern "C" {

AAssetManager* AAssetManager_fromJava(JNIEnv*, jobject assetManager) {
    return reinterpret_cast<AAssetManager*>(assetManager);
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
    if (!mgr || !filename || !isAssetName(filename)) return nullptr;
    const std::filesystem::path path = mgr->folder / filename;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto* asset = new AAsset{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    ++open;
    ++opened;
    return asset;
}

int AAsset_read(AAsset* asset, void* buf, size_t count) {
    // Seeks and reads keep the position between 0 and the size, so this never goes negative. With
    // 10 bytes and the position at 8, a read of 4 gives 2, and the next gives 0.
    const auto left = std::size_t(off64_t(asset->bytes.size()) - asset->at);
    std::size_t n = std::min(count, left);
    if (mostPerRead != 0) n = std::min<std::size_t>(n, mostPerRead);
    std::copy_n(asset->bytes.data() + asset->at, n, static_cast<char*>(buf));
    asset->at += off64_t(n);
    return int(n);
}

off64_t AAsset_seek64(AAsset* asset, off64_t offset, int whence) {
    const auto size = off64_t(asset->bytes.size());
    // Stays -1 for an unknown whence, which is then refused like a target out of range. With 10
    // bytes, -3 from the end gives 7; another 4 from there is refused and the position stays 7.
    off64_t to = -1;
    if (whence == SEEK_SET) to = offset;
    if (whence == SEEK_CUR) to = asset->at + offset;
    if (whence == SEEK_END) to = size + offset;
    if (to < 0 || to > size) return -1;
    asset->at = to;
    return to;
}

off64_t AAsset_getLength64(AAsset* asset) { return off64_t(asset->bytes.size()); }

void AAsset_close(AAsset* asset) {
    delete asset;
    --open;
}

}  // extern "C"
