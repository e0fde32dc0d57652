#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "engine/host/HostBridge.h"

namespace gb {

// The host through the Java Native Interface: every resolve finds the class and the static
// method afresh on the calling thread's environment, taken from the recorded Java VM.
class JniHostBackend final : public HostBackend {
public:
    // Recorded by the library's load hook; nothing resolves until a VM is recorded.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();

    std::unique_ptr<HostMethod> resolve(const std::string& classPath, const std::string& method,
                                        const std::string& signature) override;
};

}  // namespace gb
