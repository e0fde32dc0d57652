/*
 * Passes the game's requests to static methods of one host class through HostBridge, choosing the
 * signature from the overload or function used. description() lists the same methods with their
 * signatures, so a host can be matched against it.
 */
#include "GameHost.h"

#include "engine/host/HostBridge.h"

namespace {
// Signatures in JNI notation: the parentheses hold the parameter types, V is a void result and Z a
// boolean one.
constexpr const char* kVoid = "()V";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kQuery = "()Z";
}  // namespace

const gb::HostDescription& GameHost::description() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const gb::HostDescription d{kClassPath,
                                       {
                                           {"showAddBanner", kVoid},
                                           {"hideAddBanner", kVoid},
                                           {"openURL", kText},
                                           {"showExitDialogue", kVoid},
                                           {"requestNewInterstitial", kVoid},
                                           {"isInterstialOpen", kQuery},
                                           {"showAdmobInterstitial", kVoid},
                                           {"isInterstialClosed", kQuery},
                                       }};
    return d;
}

void GameHost::call(const std::string& method) { gb::HostBridge::callStaticVoid(kClassPath, method, kVoid); }

void GameHost::call(const std::string& method, const std::string& text) {
    gb::HostBridge::callStaticVoid(kClassPath, method, kText, text);
}

std::optional<bool> GameHost::ask(const std::string& method) {
    // An empty result is different from false, so callers have to handle it separately.
    return gb::HostBridge::callStaticBool(kClassPath, method, kQuery);
}
