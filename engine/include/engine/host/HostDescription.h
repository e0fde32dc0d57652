#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gb {

// One static method of the host, its signature written as JNI writes it ("()V", "()Z").
struct HostMethodInfo {
    std::string name;
    std::string signature;
};

// The host class a game talks to and the methods it expects there. The engine knows no
// host of its own: the game hands this to the hosts that stand in for the real one.
struct HostDescription {
    std::string classPath;  // slashes, as JNI names a class: "org/example/Host"
    std::vector<HostMethodInfo> methods;

    // Null when the name is not one of the methods.
    [[nodiscard]] const HostMethodInfo* find(std::string_view name) const;
    [[nodiscard]] bool has(std::string_view name) const { return find(name) != nullptr; }
    // Empty for a name that is not one of the methods.
    [[nodiscard]] std::string signatureOf(std::string_view name) const;
    // A query answers true or false: its signature returns Z.
    [[nodiscard]] bool isQuery(std::string_view name) const;
    // The queries' names, in the order of the methods.
    [[nodiscard]] std::vector<std::string> queries() const;
};

}  // namespace gb
