#include "GameHost.h"

#include "engine/host/HostBridge.h"

void GameHost::call(const std::string& method) { gb::HostBridge::callStaticVoid(kClassPath, method, "()V"); }

void GameHost::call(const std::string& method, const std::string& text) {
    gb::HostBridge::callStaticVoid(kClassPath, method, "(Ljava/lang/String;)V", text);
}

std::optional<bool> GameHost::ask(const std::string& method) {
    return gb::HostBridge::callStaticBool(kClassPath, method, "()Z");
}
