#pragma once

#include <memory>
#include <string>

#include "engine/host/HostBridge.h"

// The desktop's own host. There is no banner, ad or dialogue on the desktop yet, so every
// method only logs that it was called; the two queries answer false.
class DesktopHost final : public gb::HostBackend {
public:
    std::unique_ptr<gb::HostMethod> resolve(const std::string& classPath, const std::string& method,
                                            const std::string& signature) override;
};
