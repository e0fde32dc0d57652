#include "WebHost.h"

#include <utility>

#include "ParentalGate.h"
#include "WebAddress.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

class WebMethod final : public gb::HostMethod {
public:
    WebMethod(std::string name, const WebHost::OpenTab& openTab, std::uint64_t& gatesShown)
        : name_(std::move(name)), openTab_(openTab), gatesShown_(gatesShown) {}

    void callVoid(const std::string* arg) override {
        if (name_ != "openURL" || !arg) return;
        // Nothing but a web page may open, so a grown-up is not asked about anything else.
        if (!isWebAddress(*arg)) {
            gb::log("host: openURL refused an address that is not http(s): %s", arg->c_str());
            return;
        }
        // A grown-up answers first; the game is not told, as a store opening is not.
        const WebHost::OpenTab* open = &openTab_;
        const std::uint64_t seed = gb::Random::lastSeed() * 31 + gatesShown_;
        if (ParentalGate::show(
                *arg, [open](const std::string& url) { (*open)(url); }, seed)) {
            ++gatesShown_;
            gb::log("host: openURL asks a grown-up first");
        }
    }
    bool callBool() override { return false; }

private:
    std::string name_;
    const WebHost::OpenTab& openTab_;
    std::uint64_t& gatesShown_;
};

bool isPresent(const std::string& method) {
    return method == "showAddBanner" || method == "hideAddBanner" || method == "openURL" ||
           method == "showExitDialogue";
}

}  // namespace

WebHost::WebHost(gb::HostDescription description, OpenTab openTab)
    : description_(std::move(description)), openTab_(std::move(openTab)) {}

// The gate's answer opens through this host.
WebHost::~WebHost() { ParentalGate::close(); }

std::unique_ptr<gb::HostMethod> WebHost::resolve(const std::string& classPath, const std::string& method,
                                                 const std::string& signature) {
    // Same class, names and signatures as every other host.
    if (classPath != description_.classPath || !isPresent(method) ||
        description_.signatureOf(method) != signature)
        return nullptr;
    return std::make_unique<WebMethod>(method, openTab_, gatesShown_);
}

#ifdef __EMSCRIPTEN__
// The address is handed over as a string, never as code. A blocked pop-up gives null, which
// is the browser's to report.
// clang-format off
EM_JS(void, gearbay_open_in_new_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on

void openInNewTab(const std::string& url) { gearbay_open_in_new_tab(url.c_str()); }
#endif
