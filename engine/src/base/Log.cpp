#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/base/Trace.h"

namespace gb {

void logLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    Trace::event("log", {{"text", Json(text)}});
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(std::size_t(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        text.assign(buf.data(), std::size_t(n));
    }
    va_end(args);
    logLine(text);
}

void reportAssert(const char* condition, const std::string& message, const char* file, int line) {
    std::string text = "Assert failed: ";
    text += message.empty() ? condition : message;
    std::fprintf(stderr, "%s (%s, %s:%d)\n", text.c_str(), condition, file, line);
    Trace::event("assert", {{"text", Json(text)}});
}

}  // namespace gb
