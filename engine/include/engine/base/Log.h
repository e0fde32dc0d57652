#pragma once

#include <string>

namespace gb {

// Debug log: one line to stderr and to the trace.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& text);

// A failed check is reported (stderr and trace) and the program goes on.
void reportAssert(const char* condition, const std::string& message, const char* file, int line);

}  // namespace gb

#define GB_ASSERT(cond, msg)                                               \
    do {                                                                   \
        if (!(cond)) ::gb::reportAssert(#cond, (msg), __FILE__, __LINE__); \
    } while (false)
