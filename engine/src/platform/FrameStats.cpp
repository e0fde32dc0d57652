#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gb {

double FrameStats::percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(values.size()));
    const std::size_t i = rank < 1 ? 0 : std::size_t(rank) - 1;
    return values[std::min(i, values.size() - 1)];
}

std::string FrameStats::take(double seconds) {
    const std::size_t n = frames_.size();
    long drawCalls = 0;
    double pixels = 0;
    std::vector<double> parts[4];
    for (const Frame& f : frames_) {
        drawCalls += f.drawCalls;
        pixels += f.pixels;
        parts[0].push_back(f.update + f.draw + f.swap);
        parts[1].push_back(f.update);
        parts[2].push_back(f.draw);
        parts[3].push_back(f.swap);
    }
    frames_.clear();
    char line[512];
    int at =
        std::snprintf(line, sizeof line, "stats: %.1f fps, %.1f draw calls per frame, ms p50/p95/p99/max:",
                      seconds > 0 ? double(n) / seconds : 0.0, n ? double(drawCalls) / double(n) : 0.0);
    const char* names[4] = {"frame", "update", "draw", "swap"};
    for (int k = 0; k < 4 && at > 0 && std::size_t(at) < sizeof line; ++k) {
        const std::vector<double>& v = parts[k];
        at += std::snprintf(line + at, sizeof line - std::size_t(at), " %s %.1f/%.1f/%.1f/%.1f", names[k],
                            percentile(v, 50) * 1e3, percentile(v, 95) * 1e3, percentile(v, 99) * 1e3,
                            percentile(v, 100) * 1e3);
    }
    if (at > 0 && std::size_t(at) < sizeof line)
        std::snprintf(line + at, sizeof line - std::size_t(at), ", %.0f kpx drawn per frame",
                      n ? pixels / double(n) / 1e3 : 0.0);
    return line;
}

}  // namespace gb
