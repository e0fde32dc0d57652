/*
 * Answers questions about a host class from its list of methods, by linear search on the name.
 * Whether a method is a query is read from its signature alone.
 */
#include "engine/host/HostDescription.h"

#include <algorithm>

namespace gb {

namespace {
bool returnsBool(std::string_view signature) {
    // What follows the last ')' is the return type: "()Z" leaves "Z" and matches, "()[Z" leaves
    // "[Z" and does not.
    const std::size_t close = signature.rfind(')');
    return close != std::string_view::npos && signature.substr(close + 1) == "Z";
}
}  // namespace

const HostMethodInfo* HostDescription::find(std::string_view name) const {
    const auto it =
        std::find_if(methods.begin(), methods.end(), [&](const HostMethodInfo& m) { return m.name == name; });
    return it == methods.end() ? nullptr : &*it;
}

// An unknown name gives an empty string.
std::string HostDescription::signatureOf(std::string_view name) const {
    const HostMethodInfo* m = find(name);
    return m ? m->signature : std::string();
}

bool HostDescription::isQuery(std::string_view name) const {
    const HostMethodInfo* m = find(name);
    return m && returnsBool(m->signature);
}

std::vector<std::string> HostDescription::queries() const {
    std::vector<std::string> out;
    for (const HostMethodInfo& m : methods)
        if (returnsBool(m.signature)) out.push_back(m.name);
    return out;
}

}  // namespace gb
