/*
 * Gathers the times of drawn frames and turns them into a text report. add() sends a frame to the
 * warm-up figures or to the timed list, by the wall time summed so far, and takes nothing once the
 * time asked for is up. report() reads what add() stored and changes none of it.
 */
#include "desktop/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace bw::desktop {

namespace {

// The nearest-rank percentile (0..100) of a part of the frames.
double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // Of 10 sorted values, p 50 gives index 5, the sixth. p 100 would give index 10, one past the
    // end, so the min holds it at the last value.
    size_t i = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size()));
    return sorted[std::min(sorted.size() - 1, i)];
}

}  // namespace

void FrameStats::add(double elapsed, const FrameTimes& frame) {
    // done() is asked before this frame's time is added, so the frame that crosses the end is
    // still kept.
    if (!on() || done()) return;
    elapsed_ += elapsed;
    if (elapsed_ <= kWarmUpSeconds) {
        ++warmUpFrames_;
        // The frame is copied whole, so the parts printed beside the worst time belong to that
        // same frame.
        if (frame.whole > warmUpWorst_.whole) warmUpWorst_ = frame;
        return;
    }
    frames_.push_back(frame);
    made_.rasterised += frame.rasterised;
    made_.turned += frame.turned;
    made_.rasterisedAhead += frame.rasterisedAhead;
    made_.turnedAhead += frame.turnedAhead;
}

std::string FrameStats::report(const std::string& where) const {
    char line[160];
    std::string out;
    std::snprintf(line, sizeof line, "bikeworks: %zu frames at %s after a %.0f s warm-up, ms:\n",
                  frames_.size(), where.c_str(), kWarmUpSeconds);
    out += line;
    struct Part {
        const char* name;
        double FrameTimes::*field;
        const char* what;
    };
    const Part parts[] = {
        {"frame", &FrameTimes::whole, "the whole turn of the loop to the end of its present"},
        {"logic", &FrameTimes::logic, "events and game steps"},
        {"draw", &FrameTimes::draw, "the frame drawn into the renderer"},
        {"present", &FrameTimes::present, "shown in the window"},
    };
    for (const Part& part : parts) {
        // Each part is sorted by itself: the p99 of two rows may come from different frames, so
        // the rows need not add up.
        std::vector<double> v;
        v.reserve(frames_.size());
        for (const FrameTimes& f : frames_) v.push_back(f.*part.field);
        std::sort(v.begin(), v.end());
        std::snprintf(line, sizeof line,
                      "  %-8s p50 %6.2f  p90 %6.2f  p99 %6.2f  max %6.2f  (%s)\n", part.name,
                      percentile(v, 50), percentile(v, 90), percentile(v, 99),
                      v.empty() ? 0.0 : v.back(), part.what);
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "  sprites  %d rasterised and %d turned while drawing; ahead of need %d and %d\n",
                  made_.rasterised, made_.turned, made_.rasterisedAhead, made_.turnedAhead);
    out += line;
    std::snprintf(line, sizeof line,
                  "  warm-up  %d frames, the worst %.2f (logic %.2f, draw %.2f, present %.2f)\n",
                  warmUpFrames_, warmUpWorst_.whole, warmUpWorst_.logic, warmUpWorst_.draw,
                  warmUpWorst_.present);
    out += line;
    return out;
}

}  // namespace bw::desktop
