#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "UrlOpener.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostDescription.h"

// The desktop's own host: banner calls are logged, openURL asks a grown-up first (ParentalGate)
// and then opens the address in the user's browser, showExitDialogue asks "Leave the game?"
// in the window. The desktop has no
// full-screen ads: those four methods do not resolve, so the loading screen's bar decides.
class DesktopHost final : public gb::HostBackend {
public:
    // `description`: the game's host class and signatures, which calls must match as on the
    // device. `urlOpener`: the program openURL runs (see UrlOpener).
    explicit DesktopHost(gb::HostDescription description, std::string urlOpener = {});
    ~DesktopHost() override;

    std::unique_ptr<gb::HostMethod> resolve(const std::string& classPath, const std::string& method,
                                            const std::string& signature) override;

    UrlOpener& urlOpener() { return opener_; }

private:
    gb::HostDescription description_;
    UrlOpener opener_;
    std::uint64_t gatesShown_ = 0;
};
