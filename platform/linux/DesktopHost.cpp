#include "DesktopHost.h"

#include <utility>

#include "ExitDialogue.h"
#include "ParentalGate.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

class DesktopMethod final : public gb::HostMethod {
public:
    DesktopMethod(std::string name, UrlOpener& opener, std::uint64_t& gatesShown)
        : name_(std::move(name)), opener_(opener), gatesShown_(gatesShown) {}

    void callVoid(const std::string* arg) override {
        if (name_ == "openURL") {
            if (!arg) return;
            // A grown-up answers first; the game is not told, as a store opening is not.
            UrlOpener* opener = &opener_;
            const std::uint64_t seed = gb::Random::lastSeed() * 31 + gatesShown_;
            if (ParentalGate::show(
                    *arg, [opener](const std::string& url) { opener->open(url); }, seed)) {
                ++gatesShown_;
                gb::log("host: openURL asks a grown-up first");
            }
        } else if (name_ == "showExitDialogue") {
            gb::log("host: showExitDialogue");
            ExitDialogue::show();
        } else {
            gb::log("host: %s", name_.c_str());
        }
    }
    bool callBool() override { return false; }

private:
    std::string name_;
    UrlOpener& opener_;
    std::uint64_t& gatesShown_;
};

bool isPresent(const std::string& method) {
    return method == "showAddBanner" || method == "hideAddBanner" || method == "openURL" ||
           method == "showExitDialogue";
}

}  // namespace

DesktopHost::DesktopHost(gb::HostDescription description, std::string urlOpener)
    : description_(std::move(description)), opener_(std::move(urlOpener)) {}

std::unique_ptr<gb::HostMethod> DesktopHost::resolve(const std::string& classPath, const std::string& method,
                                                     const std::string& signature) {
    // Every call resolves afresh: a good moment to collect openers that have ended.
    opener_.reap();
    // Same class, names and signatures as every other host.
    if (classPath != description_.classPath || !isPresent(method) ||
        description_.signatureOf(method) != signature)
        return nullptr;
    return std::make_unique<DesktopMethod>(method, opener_, gatesShown_);
}

// The gate's answer opens through this host's opener.
DesktopHost::~DesktopHost() { ParentalGate::close(); }
