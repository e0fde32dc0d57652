#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace gb {

// The host of tests and scripts: the eight host methods, present until removed, the two
// queries answering what the script set (false at first). It records every call.
class ScriptedHost final : public HostBackend {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    ScriptedHost();
    std::unique_ptr<HostMethod> resolve(const std::string& classPath, const std::string& method,
                                        const std::string& signature) override;

    // Only these two methods answer; false for anything else.
    bool setAnswer(const std::string& method, bool value);
    // false when the method is not one of the eight.
    bool removeMethod(const std::string& method);
    void removeAll();
    bool hasMethod(const std::string& method) const;
    static bool isKnownMethod(const std::string& method);
    // The signature of one of the eight host methods; empty for any other name.
    static std::string signatureOf(const std::string& method);
    static bool isQuery(const std::string& method);

    const std::vector<Call>& calls() const { return calls_; }
    std::size_t countCalls(const std::string& method) const;

    static constexpr const char* kClassPath = "com/quillfern/Gearbay/Gearbay";

private:
    friend class ScriptedMethod;
    std::map<std::string, std::string> methods_;  // name -> signature
    std::map<std::string, bool> answers_;
    std::vector<Call> calls_;
};

}  // namespace gb
