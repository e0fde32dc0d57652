#include "engine/host/ScriptedHost.h"

#include <algorithm>

namespace gb {

namespace {
const std::map<std::string, std::string>& knownMethods() {
    static const std::map<std::string, std::string> m = {
        {"showAddBanner", "()V"},
        {"hideAddBanner", "()V"},
        {"openURL", "(Ljava/lang/String;)V"},
        {"showExitDialogue", "()V"},
        {"requestNewInterstitial", "()V"},
        {"isInterstialOpen", "()Z"},
        {"showAdmobInterstitial", "()V"},
        {"isInterstialClosed", "()Z"},
    };
    return m;
}
}  // namespace

class ScriptedMethod final : public HostMethod {
public:
    ScriptedMethod(ScriptedHost& host, std::string name) : host_(host), name_(std::move(name)) {}
    void callVoid(const std::string* arg) override {
        ScriptedHost::Call c{name_, {}};
        if (arg) c.args.push_back(*arg);
        host_.calls_.push_back(std::move(c));
    }
    bool callBool() override {
        host_.calls_.push_back({name_, {}});
        auto it = host_.answers_.find(name_);
        return it != host_.answers_.end() && it->second;
    }

private:
    ScriptedHost& host_;
    std::string name_;
};

ScriptedHost::ScriptedHost() : methods_(knownMethods()) {
    answers_["isInterstialOpen"] = false;
    answers_["isInterstialClosed"] = false;
}

std::unique_ptr<HostMethod> ScriptedHost::resolve(const std::string& classPath, const std::string& method,
                                                  const std::string& signature) {
    if (classPath != kClassPath) return nullptr;
    auto it = methods_.find(method);
    if (it == methods_.end() || it->second != signature) return nullptr;
    return std::make_unique<ScriptedMethod>(*this, method);
}

bool ScriptedHost::setAnswer(const std::string& method, bool value) {
    if (!isQuery(method)) return false;
    answers_[method] = value;
    return true;
}

bool ScriptedHost::removeMethod(const std::string& method) {
    if (!isKnownMethod(method)) return false;
    methods_.erase(method);
    return true;
}

void ScriptedHost::removeAll() { methods_.clear(); }

bool ScriptedHost::hasMethod(const std::string& method) const { return methods_.count(method) != 0; }

bool ScriptedHost::isKnownMethod(const std::string& method) { return knownMethods().count(method) != 0; }

std::string ScriptedHost::signatureOf(const std::string& method) {
    auto it = knownMethods().find(method);
    return it == knownMethods().end() ? std::string() : it->second;
}

bool ScriptedHost::isQuery(const std::string& method) {
    return method == "isInterstialOpen" || method == "isInterstialClosed";
}

std::size_t ScriptedHost::countCalls(const std::string& method) const {
    return std::size_t(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

}  // namespace gb
