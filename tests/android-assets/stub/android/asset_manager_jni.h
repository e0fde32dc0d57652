// The platform's way from a Java AssetManager to its native manager. Here the "Java object"
// handed in is the folder manager itself (see AssetStub.h).
#pragma once

#include <jni.h>

#include "android/asset_manager.h"

#ifdef __cplusplus
extern "C" {
#endif

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);

#ifdef __cplusplus
}
#endif
