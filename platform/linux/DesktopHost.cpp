#include "DesktopHost.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/host/ScriptedHost.h"

namespace {

struct Known {
    const char* name;
    const char* signature;
};

constexpr std::array<Known, 8> kMethods{{
    {"showAddBanner", "()V"},
    {"hideAddBanner", "()V"},
    {"openURL", "(Ljava/lang/String;)V"},
    {"showExitDialogue", "()V"},
    {"requestNewInterstitial", "()V"},
    {"isInterstialOpen", "()Z"},
    {"showAdmobInterstitial", "()V"},
    {"isInterstialClosed", "()Z"},
}};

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
    if (classPath != gb::ScriptedHost::kClassPath) return nullptr;
    for (const Known& k : kMethods)
        if (method == k.name && signature == k.signature) return std::make_unique<LoggedMethod>(method);
    return nullptr;
}
