#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/host/HostBridge.h"
#include "engine/host/HostDescription.h"

// The browser's host: openURL asks a grown-up first (ParentalGate) and then shows the address
// in a new tab; the banner calls do nothing, and there is no exit dialogue, since the browser
// closes a tab. As on the desktop the four ad methods do not resolve, so the loading screen's
// bar decides.
class WebHost final : public gb::HostBackend {
public:
    using OpenTab = std::function<void(const std::string& url)>;
    // `description`: the game's host class and signatures, which calls must match as on the
    // device. `openTab`: what shows a web address once the gate lets it through.
    WebHost(gb::HostDescription description, OpenTab openTab);
    ~WebHost() override;

    std::unique_ptr<gb::HostMethod> resolve(const std::string& classPath, const std::string& method,
                                            const std::string& signature) override;

private:
    gb::HostDescription description_;
    OpenTab openTab_;
    std::uint64_t gatesShown_ = 0;
};

#ifdef __EMSCRIPTEN__
// A new tab with the address, which gets no hold on the game's page (noopener).
void openInNewTab(const std::string& url);
#endif
