#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"
#include "engine/host/HostDescription.h"

namespace gb {

// The host of tests and scripts: every method of its description, present until removed,
// the queries answering what the script set (false at first). It records every call.
class ScriptedHost final : public HostBackend {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    explicit ScriptedHost(HostDescription description);
    std::unique_ptr<HostMethod> resolve(const std::string& classPath, const std::string& method,
                                        const std::string& signature) override;

    const HostDescription& description() const { return description_; }

    // false, changing nothing, unless the method is one of the description's queries.
    [[nodiscard]] bool setAnswer(const std::string& method, bool value);
    // false when the method is not in the description.
    [[nodiscard]] bool removeMethod(const std::string& method);
    void removeAll();
    bool hasMethod(const std::string& method) const;

    const std::vector<Call>& calls() const { return calls_; }
    std::size_t countCalls(const std::string& method) const;

private:
    friend class ScriptedMethod;
    HostDescription description_;
    std::set<std::string> present_;
    std::map<std::string, bool> answers_;
    std::vector<Call> calls_;
};

}  // namespace gb
