/*
 * Checks an address, starts the opener program on it and remembers the process id until the
 * process has ended. Nothing waits for a child: open() and the destructor call reap(), which
 * collects those already finished, so callers should also call it now and then.
 */
#include "UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "WebAddress.h"
#include "engine/base/Log.h"

extern char** environ;

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {
    if (program_.empty()) {
        const char* env = std::getenv("GEARBAY_URL_OPENER");
        // A variable that is set but empty counts as not set.
        program_ = env && *env ? env : "xdg-open";
    }
}

// Openers still running are left to run on; only ended ones are collected.
UrlOpener::~UrlOpener() { reap(); }

bool UrlOpener::isWebAddress(std::string_view url) { return ::isWebAddress(url); }

UrlOpener::Result UrlOpener::open(const std::string& url) {
    reap();
    if (!isWebAddress(url)) {
        gb::log("host: openURL refused an address that is not http(s): %s", url.c_str());
        return Result::Refused;
    }

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Carried out in the child, so the game's own three streams are untouched.
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so Ctrl-C in the game's terminal leaves the browser alone; and
    // the default signal state whatever the game has set up.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    // The mask, the signal defaults and the group set above take effect only through these flags.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv wants writable char pointers, which these copies provide.
    std::string arg0 = program_;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value; errno is not the place to look.
    const int err = posix_spawnp(&pid, program_.c_str(), &files, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);

    if (err != 0) {
        gb::log("host: openURL could not open %s: cannot run %s (%s)", url.c_str(), program_.c_str(),
                std::strerror(err));
        return Result::Failed;
    }
    children_.push_back(pid);
    gb::log("host: openURL %s", url.c_str());
    return Result::Started;
}

void UrlOpener::reap() {
    // waitpid gives 0 for a child still running, which stays in the list. Its own id or an error
    // both drop the entry, since there is nothing more to collect.
    std::erase_if(children_, [this](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) return false;
        // 127: the program could not be run after all (a spawn that reports late).
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127)
            gb::log("host: openURL: %s could not be run", program_.c_str());
        return true;
    });
}
