/*
 * Collects frame timings and formats them in two ways. Each frame goes into a list that take()
 * reports and empties, and, once the first take() has run, also into a histogram that pooled()
 * summarises over the whole run. The histogram has a fixed size, so a long run does not make it
 * grow. Times come in as seconds and are printed as milliseconds.
 */
#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gb {

// Nearest rank: the result is one of the values, never an interpolation. With 10 values, p 95
// gives ceil(9.5) = 10, the last one; p 0 gives the first. Takes a copy because it sorts.
double FrameStats::percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(values.size()));
    const std::size_t i = rank < 1 ? 0 : std::size_t(rank) - 1;
    return values[std::min(i, values.size() - 1)];
}

void FrameStats::add(const Frame& f) {
    frames_.push_back(f);
    if (!pooling_) return;
    const double ms = (f.update + f.draw + f.swap) * 1e3;
    // Buckets are tenths of a millisecond: 16.67 ms goes to bucket 167. Longer frames than the
    // table covers share the last bucket, while pooledLongest_ keeps the exact maximum.
    const auto bucket = std::size_t(std::clamp(std::round(ms * 10.0), 0.0, double(pool_.size() - 1)));
    ++pool_[bucket];
    ++pooledFrames_;
    pooledLongest_ = std::max(pooledLongest_, ms);
}

std::string FrameStats::pooled() const {
    // Nearest rank over the buckets, each the nearest tenth of a millisecond.
    const auto at = [&](double p) {
        const auto rank = long(std::ceil(p / 100.0 * double(pooledFrames_)));
        long seen = 0;
        for (std::size_t i = 0; i < pool_.size(); ++i) {
            seen += pool_[i];
            // A rank of at least 1 skips the empty buckets at the start. The cap undoes rounding
            // up: bucket 167 reads 16.7, but if the longest frame took 16.67 ms, that is returned.
            if (seen >= std::max(1L, rank)) return std::min(double(i) / 10.0, pooledLongest_);
        }
        return pooledLongest_;
    };
    char line[160];
    std::snprintf(line, sizeof line,
                  "stats since the first second: %ld frames, ms p50/p95/p99/max: %.1f/%.1f/%.1f/%.1f",
                  pooledFrames_, pooledFrames_ ? at(50) : 0.0, pooledFrames_ ? at(95) : 0.0,
                  pooledFrames_ ? at(99) : 0.0, pooledLongest_);
    return line;
}

std::string FrameStats::take(double seconds) {
    // Frames added before the first call stay out of the pool for good.
    pooling_ = true;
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
    // snprintf returns the length it wanted, not what it wrote, so at can pass the end of the
    // buffer. The check stops before the remaining size would wrap around.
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
