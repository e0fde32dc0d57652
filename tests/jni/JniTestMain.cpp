/*
 * Creates one Java VM with JNI checking on, runs the tests on the thread that created it and then
 * destroys it. The accessors return null until main has created the VM. What the VM prints gathers
 * in one string, guarded by a mutex because any VM thread may print.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>

#include "tests/jni/JniTestVm.h"

namespace {

JavaVM* theVm = nullptr;
JNIEnv* theEnv = nullptr;
std::mutex outputMutex;
std::string output;

// The VM's own printing, kept for the tests and passed on to stderr.
jint JNICALL keepVmOutput(FILE*, const char* format, va_list args) {
    // A message longer than 4095 characters is cut in the kept text, while n still reports its
    // full length.
    char buf[4096];
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::fputs(buf, stderr);
    std::lock_guard<std::mutex> lock(outputMutex);
    output += buf;
    return n;
}

}  // namespace

namespace jnitest {

JavaVM* vm() { return theVm; }
JNIEnv* env() { return theEnv; }

std::string takeVmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex);
    std::string s;
    s.swap(output);
    return s;
}

}  // namespace jnitest

// Usage: jni_host_tests <class path of the Java host> [gtest options]
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has removed its own options by now, leaving the program name and the class
    // path.
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <class path> [gtest options]\n";
        return 2;
    }
    std::string classPath = std::string("-Djava.class.path=") + argv[1];
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {classPath.data(), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&keepVmOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(std::size(options));
    args.options = options;
    // An option the VM does not know makes creation fail, rather than letting the tests run
    // without it.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&theVm, reinterpret_cast<void**>(&theEnv), &args) != JNI_OK) {
        std::cerr << "cannot create the Java VM\n";
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    theVm->DestroyJavaVM();
    return result;
}
