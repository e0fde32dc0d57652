#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gb {

// The wall times of frames split into their parts, with their draw calls, summed up as
// percentiles. Update is input, actions, timers and scene changes; draw is the renderer's
// submission; swap is showing the frame, which on a software rasterizer is where the pixels
// are made.
class FrameStats {
public:
    struct Frame {
        double update = 0;  // seconds
        double draw = 0;
        double swap = 0;
        int drawCalls = 0;
        double pixels = 0;  // the area of the quads drawn, in target pixels
    };

    void add(const Frame& f);
    std::size_t size() const { return frames_.size(); }
    // "stats: F fps, D draw calls per frame, ms p50/p95/p99/max: frame a/b/c/d update ...
    // draw ... swap ..., K kpx drawn per frame" over `seconds` of wall time; the frames are
    // forgotten. New figures go at the end, so that readers of the line keep working.
    std::string take(double seconds);
    // "stats since the first second: N frames, ms p50/p95/p99/max: a/b/c/d": the whole frame
    // time of every frame added after the first take, to the nearest tenth of a millisecond
    // (the longest exact). Whole runs, not single seconds, are what a frame-time goal is about.
    std::string pooled() const;
    // Nearest rank: the smallest value that at least p percent of the values do not exceed
    // (0 for none).
    static double percentile(std::vector<double> values, double p);

private:
    std::vector<Frame> frames_;
    bool pooling_ = false;  // from the first take on
    // Frames by their time to the nearest tenth of a millisecond; the last bucket takes all
    // longer ones.
    std::vector<long> pool_ = std::vector<long>(10000);
    long pooledFrames_ = 0;
    double pooledLongest_ = 0;
};

}  // namespace gb
