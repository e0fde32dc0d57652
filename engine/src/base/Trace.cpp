/*
 * Sends events as JSON to an optional file, one object per line, and to an optional listener,
 * stamped with the frame last set.
 */
#include "engine/base/Trace.h"

#include <cstdio>

namespace gb {

namespace {
struct TraceState {
    std::FILE* file = nullptr;
    std::function<void(const Json&)> listener;
    std::int64_t frame = 0;
};
TraceState& state() {
    static TraceState s;
    return s;
}
}  // namespace

bool Trace::open(const std::string& path) {
    // An earlier file is closed first; if the new one cannot be opened, tracing to a file stays
    // off.
    close();
    state().file = std::fopen(path.c_str(), "w");
    return state().file != nullptr;
}

void Trace::close() {
    if (state().file) {
        std::fclose(state().file);
        state().file = nullptr;
    }
}

void Trace::setListener(std::function<void(const Json&)> listener) { state().listener = std::move(listener); }

bool Trace::active() { return state().file != nullptr || bool(state().listener); }

void Trace::setFrame(std::int64_t frame) { state().frame = frame; }
std::int64_t Trace::frame() { return state().frame; }

void Trace::event(const char* ev, Json::Object fields) {
    TraceState& s = state();
    if (!s.file && !s.listener) return;
    Json::Object obj;
    obj.reserve(fields.size() + 3);
    obj.emplace_back("frame", Json(double(s.frame)));
    // Seconds at 60 frames each: frame 90 gives 1.5.
    obj.emplace_back("t", Json(double(s.frame) / 60.0));
    obj.emplace_back("ev", Json(ev));
    for (auto& f : fields) obj.push_back(std::move(f));
    Json e(std::move(obj));
    if (s.file) {
        const std::string line = e.dump();
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed for each event, so the lines written so far survive a later crash of the
        // process.
        std::fflush(s.file);
    }
    if (s.listener) s.listener(e);
}

}  // namespace gb
