#include "engine/driver/SessionRecorder.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/driver/Driver.h"

namespace gb {

namespace {

// The file is what lies before `end` (header, input, commands and the frames between them)
// and one last `frames` line from `end` on, rewritten in place as frames go by. The line
// only grows, so a kill while it is rewritten still leaves a whole line.
struct RecorderState {
    int fd = -1;
    std::string path;
    off_t end = 0;
    // Frames begun, and how many of them the part before `end` runs.
    std::int64_t frames = 0;
    std::int64_t committed = 0;
    // Frames the last line runs (0: there is none), and its length.
    std::int64_t tail = 0;
    std::size_t tailLength = 0;
};

RecorderState& state() {
    static RecorderState s;
    return s;
}

void stop(const std::string& why) {
    RecorderState& s = state();
    if (s.fd < 0) return;
    ::close(s.fd);
    s.fd = -1;
    // The file so far still replays; the game plays on.
    logLine("session recording to '" + s.path + "' stopped: " + why);
}

bool writeAt(off_t at, const std::string& text) {
    RecorderState& s = state();
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(s.fd, text.data() + done, text.size() - done, at + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = n < 0 ? std::strerror(errno) : "nothing could be written";
            // What was there before this write is a whole script; half a line would not be.
            [[maybe_unused]] const int cut = ::ftruncate(s.fd, at);
            stop(why);
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

std::string framesLine(std::int64_t n) { return "frames " + std::to_string(n) + "\n"; }

// Makes the last line run every frame begun. One command runs at most the driver's limit,
// so a very long stretch becomes several lines.
bool cover() {
    RecorderState& s = state();
    std::int64_t want = s.frames - s.committed;
    while (want > kMaxScriptFrames) {
        const std::string line = framesLine(kMaxScriptFrames);
        if (!writeAt(s.end, line)) return false;
        s.end += off_t(line.size());
        s.committed += kMaxScriptFrames;
        want -= kMaxScriptFrames;
        s.tail = 0;
        s.tailLength = 0;
    }
    if (want == s.tail) return true;
    const std::string line = framesLine(want);
    if (!writeAt(s.end, line)) return false;
    s.tail = want;
    s.tailLength = line.size();
    return true;
}

// Puts `lines` after every frame begun so far; with `frameFollows` also the `frames 1` of
// the frame about to run, in the same write, so that input is never left without the frame
// that delivers it.
void commit(std::string lines, bool frameFollows) {
    RecorderState& s = state();
    if (s.fd < 0 || !cover()) return;
    s.end += off_t(s.tailLength);
    s.committed += s.tail;
    s.tail = 0;
    s.tailLength = 0;
    const std::size_t linesLength = lines.size();
    if (frameFollows) {
        ++s.frames;
        lines += framesLine(1);
    }
    if (!writeAt(s.end, lines)) return;
    s.end += off_t(linesLength);
    if (frameFollows) {
        s.tail = 1;
        s.tailLength = lines.size() - linesLength;
    }
}

const char* phaseWord(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "down";
        case TouchPhase::Moved:
            return "move";
        case TouchPhase::Ended:
            return "up";
        case TouchPhase::Cancelled:
            return "cancel";
    }
    return "?";
}

std::string inputLine(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Back) return "back\n";
    const char* phase = phaseWord(e.phase);
    if (!std::isfinite(e.point.x) || !std::isfinite(e.point.y))
        return "# left out: finger " + std::to_string(e.id) + " " + phase +
               " at a point that is not a number\n";
    const std::string at =
        SessionRecorder::coordinate(e.point.x) + " " + SessionRecorder::coordinate(e.point.y);
    // Finger 0 has the driver's own commands; other fingers say their id.
    if (e.id == 0 && e.phase != TouchPhase::Cancelled) return std::string(phase) + " " + at + "\n";
    return "touch " + std::to_string(e.id) + " " + phase + " " + at + "\n";
}

}  // namespace

bool SessionRecorder::open(const std::string& path, const std::vector<std::string>& header,
                           std::string* error) {
    close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    RecorderState& s = state();
    s = RecorderState{};
    s.fd = fd;
    s.path = path;
    std::string text;
    for (const std::string& line : header) {
        text += "# ";
        // A line break would end the comment and start a command.
        for (char c : line) text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        text += '\n';
    }
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n != ssize_t(text.size())) {
        if (error) *error = n < 0 ? std::strerror(errno) : "the disk is full";
        ::close(fd);
        s.fd = -1;
        return false;
    }
    s.end = off_t(n);
    return true;
}

void SessionRecorder::close() {
    RecorderState& s = state();
    if (s.fd < 0) return;
    commit("# the session ended after " + std::to_string(s.frames) + " frames\n", false);
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

bool SessionRecorder::active() { return state().fd >= 0; }

void SessionRecorder::frameStarts(const std::vector<InputEvent>& input) {
    RecorderState& s = state();
    if (s.fd < 0) return;
    if (input.empty()) {
        ++s.frames;
        cover();
        return;
    }
    std::string lines;
    for (const InputEvent& e : input) lines += inputLine(e);
    commit(std::move(lines), true);
}

void SessionRecorder::command(const std::vector<std::string>& words) {
    if (!active() || words.empty()) return;
    std::string line;
    for (const std::string& w : words) {
        const std::string word = scriptWord(w);
        if (word.empty()) {
            line = "# left out: a " + words[0] + " line with a word no script can hold";
            break;
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    commit(line + "\n", false);
}

std::string SessionRecorder::coordinate(float v) {
    std::string text = shortestText(v);
    // The driver reads a double and narrows it; where that rounds twice to another float,
    // nine digits always come back to this one.
    double back = 0;
    fromChars(text.data(), text.data() + text.size(), back);
    if (bitCast<std::uint32_t>(float(back)) == bitCast<std::uint32_t>(v)) return text;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

std::string SessionRecorder::scriptWord(const std::string& word) {
    bool plain = !word.empty();
    for (char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || u < 0x20 || u == 0x7f) return {};
        if (c == ' ' || c == '#') plain = false;
    }
    return plain ? word : "\"" + word + "\"";
}

}  // namespace gb
