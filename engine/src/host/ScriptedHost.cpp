/*
 * A host backend that runs no host code: it resolves the methods of a description, records each
 * call in order and answers queries from a table. Resolving consults present_, which starts with
 * every described method and can only shrink, so a host lacking some methods can be imitated.
 */
#include "engine/host/ScriptedHost.h"

#include <algorithm>

namespace gb {

// Keeps a reference to its host, which must outlive it. Calls are logged when made, so resolving
// alone leaves no record.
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

ScriptedHost::ScriptedHost(HostDescription description) : description_(std::move(description)) {
    for (const HostMethodInfo& m : description_.methods) {
        present_.insert(m.name);
        // Queries answer false until setAnswer changes them.
        if (description_.isQuery(m.name)) answers_[m.name] = false;
    }
}

std::unique_ptr<HostMethod> ScriptedHost::resolve(const std::string& classPath, const std::string& method,
                                                  const std::string& signature) {
    // Class, name and signature must all match the description, as a lookup in a real class would
    // require.
    if (classPath != description_.classPath || !hasMethod(method) ||
        description_.signatureOf(method) != signature)
        return nullptr;
    return std::make_unique<ScriptedMethod>(*this, method);
}

// Refuses a name that is not a described query, so a misspelt one shows up as false instead of
// being stored unread.
bool ScriptedHost::setAnswer(const std::string& method, bool value) {
    if (!description_.isQuery(method)) return false;
    answers_[method] = value;
    return true;
}

bool ScriptedHost::removeMethod(const std::string& method) {
    if (!description_.has(method)) return false;
    // Only present_ loses the name. The description and the answer stay, so setAnswer still
    // accepts it although it no longer resolves.
    present_.erase(method);
    return true;
}

void ScriptedHost::removeAll() { present_.clear(); }

bool ScriptedHost::hasMethod(const std::string& method) const { return present_.count(method) != 0; }

std::size_t ScriptedHost::countCalls(const std::string& method) const {
    return std::size_t(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

}  // namespace gb
