#pragma once

#include <memory>
#include <optional>
#include <string>

namespace gb {

// A resolved static method of the host.
class HostMethod {
public:
    virtual ~HostMethod() = default;
    // `arg` is the one string argument, when the signature takes one.
    virtual void callVoid(const std::string* arg) = 0;
    virtual bool callBool() = 0;
};

// Resolves static methods by class path, method name and signature. A backend per platform:
// JNI on the device, the desktop's own host, the scripted host of tests, or none.
class HostBackend {
public:
    virtual ~HostBackend() = default;
    // nullptr when the class or method cannot be found.
    [[nodiscard]] virtual std::unique_ptr<HostMethod> resolve(const std::string& classPath,
                                                              const std::string& method,
                                                              const std::string& signature) = 0;
};

// Every method unresolvable.
class NoHostBackend final : public HostBackend {
public:
    std::unique_ptr<HostMethod> resolve(const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
};

// The game's calls into the host. Each call resolves afresh (nothing is cached), skips the
// call when resolution fails, and shows in the trace.
class HostBridge {
public:
    static void setBackend(std::unique_ptr<HostBackend> backend);
    static HostBackend& backend();

    // True when the method was resolved and called.
    static bool callStaticVoid(const std::string& classPath, const std::string& method,
                               const std::string& signature);
    static bool callStaticVoid(const std::string& classPath, const std::string& method,
                               const std::string& signature, const std::string& arg);
    // nullopt when the method cannot be resolved.
    [[nodiscard]] static std::optional<bool> callStaticBool(const std::string& classPath,
                                                            const std::string& method,
                                                            const std::string& signature);
};

}  // namespace gb
