#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Fit.h"

// What the page passes the program, from its address's query (?seed=7&fit=letterbox&stats).
struct WebOptions {
    std::optional<std::uint64_t> seed;
    // A path in the page's in-memory file system.
    std::optional<std::string> trace;
    gb::Fit fit = gb::Fit::Exact;
    bool stats = false;
};

// Empty when the arguments are good, else the one line that says what is wrong: the game does
// not start on arguments it does not understand.
[[nodiscard]] std::string parseWebOptions(int argc, const char* const* argv, WebOptions& out);
