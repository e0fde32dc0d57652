#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// Hands web addresses to the desktop's opener program. The address is the program's one
// argument: no shell ever reads it, since it comes from outside.
class UrlOpener {
public:
    // Looked up on PATH. Empty: $GEARBAY_URL_OPENER when set, else xdg-open.
    explicit UrlOpener(std::string program = {});
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;
    ~UrlOpener();

    enum class Result { Started, Refused, Failed };
    // Returns at once; the program runs on its own with no input or output.
    Result open(const std::string& url);
    // Collects openers that have ended, never waiting.
    void reap();
    std::size_t running() const { return children_.size(); }
    const std::string& program() const { return program_; }

    // http or https with a host, and no control characters.
    static bool isWebAddress(std::string_view url);

private:
    std::string program_;
    std::vector<pid_t> children_;
};
