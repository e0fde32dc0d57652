#include "AssetManagerSource.h"

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

namespace gb {

namespace {

// An open asset, holding what the manager belongs to while it is open.
class AssetFile final : public File {
public:
    AssetFile(AAsset* asset, std::shared_ptr<void> keepAlive)
        : asset_(asset), keepAlive_(std::move(keepAlive)) {}
    ~AssetFile() override { AAsset_close(asset_); }
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

    // A packed asset that is compressed gives what it has inflated so far: read until it is
    // all there or the asset ends.
    std::size_t read(void* to, std::size_t bytes) override {
        std::size_t got = 0;
        while (got < bytes) {
            const std::size_t ask =
                std::min<std::size_t>(bytes - got, std::size_t(std::numeric_limits<int>::max()));
            const int n = AAsset_read(asset_, static_cast<char*>(to) + got, ask);
            if (n <= 0) break;
            got += std::size_t(n);
        }
        return got;
    }

    std::int64_t seek(std::int64_t offset, From from) override {
        const int whence = from == From::Start ? SEEK_SET : from == From::Here ? SEEK_CUR : SEEK_END;
        const off64_t at = AAsset_seek64(asset_, off64_t(offset), whence);
        return at < 0 ? -1 : std::int64_t(at);
    }

    std::int64_t size() override { return std::int64_t(AAsset_getLength64(asset_)); }

private:
    AAsset* asset_;
    std::shared_ptr<void> keepAlive_;
};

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

std::unique_ptr<File> AssetManagerSource::open(const std::string& fullName, std::string& why) const {
    AAsset* asset =
        fullName.empty() ? nullptr : AAssetManager_open(manager_, fullName.c_str(), AASSET_MODE_RANDOM);
    if (!asset) {
        why = "no asset " + fullName;
        return nullptr;
    }
    return std::make_unique<AssetFile>(asset, keepAlive_);
}

bool AssetManagerSource::exists(const std::string& fullName) const {
    AAsset* asset =
        fullName.empty() ? nullptr : AAssetManager_open(manager_, fullName.c_str(), AASSET_MODE_UNKNOWN);
    if (!asset) return false;
    AAsset_close(asset);
    return true;
}

}  // namespace gb
