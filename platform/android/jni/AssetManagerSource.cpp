#include "AssetManagerSource.h"

#include <SDL.h>
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace gb {

namespace {

// What an open asset's RWops carries besides the asset.
struct OpenAsset {
    AAsset* asset;
    std::shared_ptr<void> keepAlive;
};

AAsset* assetOf(SDL_RWops* rw) { return static_cast<OpenAsset*>(rw->hidden.unknown.data1)->asset; }

Sint64 assetSize(SDL_RWops* rw) { return Sint64(AAsset_getLength64(assetOf(rw))); }

Sint64 assetSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    int from = SEEK_SET;
    if (whence == RW_SEEK_CUR)
        from = SEEK_CUR;
    else if (whence == RW_SEEK_END)
        from = SEEK_END;
    else if (whence != RW_SEEK_SET)
        return SDL_SetError("unknown seek origin %d", whence);
    const off64_t at = AAsset_seek64(assetOf(rw), off64_t(offset), from);
    if (at < 0) return SDL_SetError("cannot seek in the asset");
    return Sint64(at);
}

// A packed asset that is compressed gives what it has inflated so far: read until it is all
// there or the asset ends.
size_t assetRead(SDL_RWops* rw, void* to, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    if (count > std::numeric_limits<size_t>::max() / size) count = std::numeric_limits<size_t>::max() / size;
    const size_t wanted = size * count;
    size_t got = 0;
    while (got < wanted) {
        const size_t ask = std::min<size_t>(wanted - got, size_t(std::numeric_limits<int>::max()));
        const int n = AAsset_read(assetOf(rw), static_cast<char*>(to) + got, ask);
        if (n < 0) {
            SDL_SetError("cannot read the asset");
            break;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    return got / size;
}

size_t assetWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("assets are read-only");
    return 0;
}

int assetClose(SDL_RWops* rw) {
    if (!rw) return 0;
    auto* open = static_cast<OpenAsset*>(rw->hidden.unknown.data1);
    AAsset_close(open->asset);
    delete open;
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

AssetManagerSource::AssetManagerSource(AAssetManager* manager, std::shared_ptr<void> keepAlive)
    : manager_(manager), keepAlive_(std::move(keepAlive)) {}

std::unique_ptr<AssetManagerSource> AssetManagerSource::fromJava(JNIEnv* env, jobject assetManager) {
    AAssetManager* manager = assetManager ? AAssetManager_fromJava(env, assetManager) : nullptr;
    JavaVM* vm = nullptr;
    if (!manager || env->GetJavaVM(&vm) != JNI_OK) return nullptr;
    jobject kept = env->NewGlobalRef(assetManager);
    if (!kept) return nullptr;
    // Let go of on whichever thread drops the last file. A thread the VM does not know (a
    // decoding worker, had the source been replaced while it read) leaves the reference: the
    // game sets its source once per process.
    std::shared_ptr<void> keepAlive(kept, [vm](void* ref) {
        void* threadEnv = nullptr;
        if (vm->GetEnv(&threadEnv, JNI_VERSION_1_4) == JNI_OK)
            static_cast<JNIEnv*>(threadEnv)->DeleteGlobalRef(static_cast<jobject>(ref));
    });
    return std::make_unique<AssetManagerSource>(manager, std::move(keepAlive));
}

SDL_RWops* AssetManagerSource::open(const std::string& fullName) const {
    AAsset* asset =
        fullName.empty() ? nullptr : AAssetManager_open(manager_, fullName.c_str(), AASSET_MODE_RANDOM);
    if (!asset) {
        SDL_SetError("no asset %s", fullName.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        AAsset_close(asset);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = assetSize;
    rw->seek = assetSeek;
    rw->read = assetRead;
    rw->write = assetWrite;
    rw->close = assetClose;
    rw->hidden.unknown.data1 = new OpenAsset{asset, keepAlive_};
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

bool AssetManagerSource::exists(const std::string& fullName) const {
    AAsset* asset =
        fullName.empty() ? nullptr : AAssetManager_open(manager_, fullName.c_str(), AASSET_MODE_UNKNOWN);
    if (!asset) return false;
    AAsset_close(asset);
    return true;
}

}  // namespace gb
