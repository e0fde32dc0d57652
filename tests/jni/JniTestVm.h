#pragma once

#include <jni.h>

#include <string>

// The one Java VM of a JNI test process, created by the test main with -Xcheck:jni.
namespace jnitest {

JavaVM* vm();
// The environment of the thread that created the VM.
JNIEnv* env();
// What the VM printed itself (-Xcheck:jni warnings among it) since the last take.
std::string takeVmOutput();

}  // namespace jnitest
