#include "DesktopHost.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/host/ScriptedHost.h"

namespace {

class LoggedMethod final : public gb::HostMethod {
public:
    explicit LoggedMethod(std::string name) : name_(std::move(name)) {}

    void callVoid(const std::string* arg) override {
        if (arg)
            gb::log("host: %s %s", name_.c_str(), arg->c_str());
        else
            gb::log("host: %s", name_.c_str());
    }
    bool callBool() override {
        gb::log("host: %s", name_.c_str());
        return false;
    }

private:
    std::string name_;
};

}  // namespace

std::unique_ptr<gb::HostMethod> DesktopHost::resolve(const std::string& classPath, const std::string& method,
                                                     const std::string& signature) {
    // Same class, methods and signatures as every other host.
    const std::string known = gb::ScriptedHost::signatureOf(method);
    if (classPath != gb::ScriptedHost::kClassPath || known.empty() || known != signature) return nullptr;
    return std::make_unique<LoggedMethod>(method);
}
