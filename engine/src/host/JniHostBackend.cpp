/*
 * Resolves and calls static Java methods over JNI. The VM is recorded once through setJavaVM; each
 * resolve then takes the environment of the calling thread, attaching the thread if needed, and
 * looks up class and method. The result is a single-use JniHostMethod that owns the class
 * reference. Exceptions raised by a lookup or a call are cleared here, so none stays pending for
 * the next JNI call.
 */
#include "engine/host/JniHostBackend.h"

#include <atomic>
#include <cstdint>

#include "engine/base/Utf8.h"

namespace gb {

namespace {

// Atomic because any thread that makes a host call reads it. While it is null, nothing resolves.
std::atomic<JavaVM*> recordedVm{nullptr};

// A thread that the bridge attached is detached when it ends: an attached thread keeps its
// local references and holds up the VM's shutdown until then.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

JNIEnv* envOfThisThread() {
    JavaVM* vm = recordedVm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_4);
    // A thread the VM already knows is used as it is and not recorded for detaching, since whoever
    // attached it must detach it.
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
#endif
    // Constructed only when a thread first gets this far, so threads that were not attached here
    // never run the detaching destructor.
    thread_local AttachedThread attachment;
    attachment.vm = vm;
    return attached;
}

// NewStringUTF takes modified UTF-8: NUL as two bytes, characters beyond U+FFFF as two
// encoded surrogates (each below U+10000, so standard UTF-8 encodes them as modified does). Malformed input becomes U+FFFD, which the VM would otherwise reject.
std::string toModifiedUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        // The smallest code point that needs this many bytes. It rejects overlong forms: E0 80 80
        // decodes to 0, below 0x800.
        std::uint32_t min = 0;
        if (b0 < 0x80) {
            len = 1, cp = b0;
        } else if (b0 >= 0xC2 && b0 < 0xE0) {
            len = 2, cp = b0 & 0x1Fu, min = 0x80;
        } else if (b0 >= 0xE0 && b0 < 0xF0) {
            len = 3, cp = b0 & 0x0Fu, min = 0x800;
        } else if (b0 >= 0xF0 && b0 < 0xF5) {
            len = 4, cp = b0 & 0x07u, min = 0x10000;
        }
        // A length of 0 marks a byte that cannot start a character. The bound keeps the loop below
        // from reading past the end of a truncated sequence.
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!ok) {
            appendUtf8(out, 0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next one. A string ending
            // in E2 82 yields two replacement characters, one for each byte.
            ++i;
            continue;
        }
        i += len;
        if (cp == 0) {
            out += "\xC0\x80";
        } else if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: the upper bits give 0xD83D, the lower ten 0xDE00,
            // and each is written as three bytes.
            appendUtf8(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendUtf8(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            appendUtf8(out, cp);
        }
    }
    return out;
}

// The return type letter of a method signature, "()V" -> 'V'.
char returnType(const std::string& signature) {
    const auto close = signature.find(')');
    return close == std::string::npos || close + 1 >= signature.size() ? '\0' : signature[close + 1];
}

// One resolved method, good for one call: the call releases the class reference, and a later call
// does nothing or returns false. It must be used and destroyed on the thread that resolved it,
// because a JNIEnv and its local references belong to one thread.
class JniHostMethod final : public HostMethod {
public:
    JniHostMethod(JNIEnv* env, jclass cls, jmethodID id, const std::string& signature)
        : env_(env),
          cls_(cls),
          id_(id),
          returns_(returnType(signature)),
          takesString_(signature.rfind("(Ljava/lang/String;)", 0) == 0) {}
    JniHostMethod(const JniHostMethod&) = delete;
    JniHostMethod& operator=(const JniHostMethod&) = delete;
    ~JniHostMethod() override { releaseClass(); }

    void callVoid(const std::string* arg) override {
        // The JNI call function must fit the method's return type, so a method that does not
        // return void is not called.
        if (!cls_ || returns_ != 'V') return;
        if (takesString_) {
            // A missing argument reaches Java as null. If the signature takes no String, the
            // branch below ignores the argument.
            jstring s = arg ? env_->NewStringUTF(toModifiedUtf8(*arg).c_str()) : nullptr;
            // The string could not be created, which leaves an exception pending. The destructor
            // releases the class in this case.
            if (arg && !s) {
                endCall();
                return;
            }
            env_->CallStaticVoidMethod(cls_, id_, s);
            endCall();
            if (s) env_->DeleteLocalRef(s);
        } else {
            env_->CallStaticVoidMethod(cls_, id_);
            endCall();
        }
        releaseClass();
    }

    bool callBool() override {
        if (!cls_ || returns_ != 'Z') return false;
        const bool r = env_->CallStaticBooleanMethod(cls_, id_) == JNI_TRUE;
        endCall();
        releaseClass();
        return r;
    }

private:
    // The game does not handle host exceptions; left pending, one would break every later
    // JNI call, so it is reported on stderr and cleared.
    void endCall() {
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
        }
    }
    // Clearing the pointer makes this repeatable: the destructor runs it again after a call has
    // already done so.
    void releaseClass() {
        if (cls_) env_->DeleteLocalRef(cls_);
        cls_ = nullptr;
    }

    JNIEnv* env_;
    jclass cls_;
    jmethodID id_;
    char returns_;
    bool takesString_;
};

}  // namespace

void JniHostBackend::setJavaVM(JavaVM* vm) { recordedVm.store(vm); }

JavaVM* JniHostBackend::javaVM() { return recordedVm.load(); }

std::unique_ptr<HostMethod> JniHostBackend::resolve(const std::string& classPath, const std::string& method,
                                                    const std::string& signature) {
    JNIEnv* env = envOfThisThread();
    if (!env) return nullptr;
    jclass cls = env->FindClass(classPath.c_str());
    if (!cls) {
        // A failed lookup leaves an exception pending, which has to go before any further JNI
        // call.
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    return std::make_unique<JniHostMethod>(env, cls, id, signature);
}

}  // namespace gb
