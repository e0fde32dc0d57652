#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/base/Trace.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace gb {

namespace {
constexpr int kInfo = 4, kError = 6;  // the system log's info and error priorities
// A phone's standard error goes nowhere: its lines belong in the system log.
void writeLine(int priority, const std::string& line) {
#ifdef __ANDROID__
    __android_log_write(priority, "gearbay", line.c_str());
#elif defined(__EMSCRIPTEN__)
    // A page's standard error is the console's error list: only failures belong there.
    std::fprintf(priority >= kError ? stderr : stdout, "%s\n", line.c_str());
#else
    (void)priority;
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}
}  // namespace

void logLine(const std::string& text) {
    writeLine(kInfo, text);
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
    writeLine(kError, text + " (" + condition + ", " + file + ":" + std::to_string(line) + ")");
    Trace::event("assert", {{"text", Json(text)}});
}

}  // namespace gb
