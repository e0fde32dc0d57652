#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "engine/base/FileSource.h"

struct AAssetManager;

namespace gb {

// The files packed into the app, read through the platform's asset manager. Asset names are
// the relative paths themselves, without a leading slash.
class AssetManagerSource final : public FileSource {
public:
    // `keepAlive` holds what the manager belongs to (the Java object) for as long as the source
    // or any file it opened lives.
    AssetManagerSource(AAssetManager* manager, std::shared_ptr<void> keepAlive);
    // The manager of a Java AssetManager, which is kept by a global reference meanwhile.
    static std::unique_ptr<AssetManagerSource> fromJava(JNIEnv* env, jobject assetManager);

    std::string fullPath(const std::string& relative) const override { return relative; }
    std::unique_ptr<File> open(const std::string& fullName, std::string& why) const override;
    bool exists(const std::string& fullName) const override;

private:
    AAssetManager* manager_;
    std::shared_ptr<void> keepAlive_;
};

}  // namespace gb
