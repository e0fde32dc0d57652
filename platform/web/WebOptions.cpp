/*
 * Turns the program's arguments into options, stopping at the first one it cannot use and
 * returning a line about it. Options read before that one are already stored, so the struct counts
 * only when the returned string is empty.
 */
#include "WebOptions.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

bool parseUnsigned(std::string_view text, std::uint64_t& out) {
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be the number: "7x" stops at the x, and 18446744073709551616 is one past
    // the range, so both fail.
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

}  // namespace

std::string parseWebOptions(int argc, const char* const* argv, WebOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--seed" || arg == "--fit" || arg == "--trace") {
            if (i + 1 >= argc) return arg + " needs a value";
            // The value is consumed here, so the loop does not take it for an option.
            const std::string value = argv[++i];
            if (arg == "--seed") {
                std::uint64_t s = 0;
                if (!parseUnsigned(value, s)) return "--seed needs a whole number, not '" + value + "'";
                o.seed = s;
            } else if (arg == "--fit") {
                const std::optional<gb::Fit> fit = gb::fitNamed(value);
                if (!fit) return "--fit is exact or letterbox, not '" + value + "'";
                o.fit = *fit;
            } else {
                o.trace = value;
            }
        } else {
            return "unknown option '" + arg + "' (the page passes seed, fit, stats and trace)";
        }
    }
    return {};
}
