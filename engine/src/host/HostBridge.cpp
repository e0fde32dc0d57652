/*
 * Routes calls to static host methods through one process-wide backend. Each call has the backend
 * resolve class, method and signature to a HostMethod, traces the outcome and then drops the
 * method object. A method that does not resolve is reported as false or an empty optional, so
 * callers can go on without it.
 */
#include "engine/host/HostBridge.h"

#include "engine/base/Trace.h"

namespace gb {

namespace {
// Built on first use, so a call made before setBackend finds a backend too.
std::unique_ptr<HostBackend>& current() {
    static std::unique_ptr<HostBackend> b = std::make_unique<NoHostBackend>();
    return b;
}

void trace(const std::string& method, bool resolved, const std::string* arg, Json result) {
    if (!Trace::active()) return;
    Json::Array args;
    if (arg) args.emplace_back(*arg);
    Trace::event("host", {{"method", Json(method)},
                          {"resolved", Json(resolved)},
                          {"args", Json(std::move(args))},
                          {"result", std::move(result)}});
}

bool callVoid(const std::string& cls, const std::string& method, const std::string& sig,
              const std::string* arg) {
    std::unique_ptr<HostMethod> m = current()->resolve(cls, method, sig);
    // Traced before the call, so this event precedes whatever the method itself traces.
    trace(method, bool(m), arg, Json());
    if (!m) return false;
    m->callVoid(arg);
    return true;
}
}  // namespace

void HostBridge::setBackend(std::unique_ptr<HostBackend> backend) {
    // Null becomes a NoHostBackend, which keeps every dereference of current() valid.
    current() = backend ? std::move(backend) : std::make_unique<NoHostBackend>();
}

HostBackend& HostBridge::backend() { return *current(); }

bool HostBridge::callStaticVoid(const std::string& classPath, const std::string& method,
                                const std::string& signature) {
    return callVoid(classPath, method, signature, nullptr);
}

bool HostBridge::callStaticVoid(const std::string& classPath, const std::string& method,
                                const std::string& signature, const std::string& arg) {
    return callVoid(classPath, method, signature, &arg);
}

// Empty means the method did not resolve; false comes from one that did. The event follows the
// call because it carries the result.
std::optional<bool> HostBridge::callStaticBool(const std::string& classPath, const std::string& method,
                                               const std::string& signature) {
    std::unique_ptr<HostMethod> m = current()->resolve(classPath, method, signature);
    if (!m) {
        trace(method, false, nullptr, Json());
        return std::nullopt;
    }
    const bool r = m->callBool();
    trace(method, true, nullptr, Json(r));
    return r;
}

}  // namespace gb
