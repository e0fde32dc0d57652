#include <jni.h>

#include "engine/host/JniHostBackend.h"

// The load hook of the game's shared library: the VM that loaded it is the one every host
// call takes its environment from.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    gb::JniHostBackend::setJavaVM(vm);
    return JNI_VERSION_1_4;
}
