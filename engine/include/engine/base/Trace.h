#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Json.h"

namespace gb {

// The event trace: one JSON object per line, flushed as it is written so that the file
// stays valid when a run stops early.
class Trace {
public:
    [[nodiscard]] static bool open(const std::string& path);
    static void close();
    // A listener sees every event; tests use it instead of a file.
    static void setListener(std::function<void(const Json&)> listener);
    // True when anybody will see events; callers skip building them otherwise.
    static bool active();

    static void setFrame(std::int64_t frame);
    static std::int64_t frame();

    // Writes {"frame", "t", "ev", ...fields}.
    static void event(const char* ev, Json::Object fields = {});
};

}  // namespace gb
