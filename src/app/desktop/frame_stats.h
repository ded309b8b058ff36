#pragma once
// The window's frame statistics (`--stats SECONDS`): after a warm-up, every frame's wall time,
// whole and by part, and their percentiles when the time is up. The whole frame runs from the
// start of a loop turn to the end of its present: the present is where the software renderer
// copies its picture to the screen (and where a GL driver does much of its drawing), so a figure
// without it flatters both.
#include <string>
#include <vector>

namespace bw::desktop {

// One frame's parts, in milliseconds.
struct FrameTimes {
    double whole = 0;    // the loop turn up to the end of the present, the rest after it left out
    double logic = 0;    // the events and the game's steps
    double draw = 0;     // building the frame and drawing it into the renderer
    double present = 0;  // showing it (with vsync, the wait for the display too)
    // Sprite rasters made while drawing (what the frame waited for), and ahead of need after
    // the present.
    int rasterised = 0, turned = 0, rasterisedAhead = 0, turnedAhead = 0;
};

class FrameStats {
  public:
    // The first seconds fill the sprite textures and the sound bank: they are counted apart.
    static constexpr double kWarmUpSeconds = 2.0;

    // `seconds` of frames after the warm-up; 0: off.
    explicit FrameStats(double seconds = 0) : seconds_(seconds) {}

    bool on() const { return seconds_ > 0; }
    // A frame that came `elapsed` seconds of wall time after the one before.
    void add(double elapsed, const FrameTimes& frame);
    // The time asked for has been timed.
    bool done() const { return on() && elapsed_ >= seconds_ + kWarmUpSeconds; }

    // The report: how many frames, the percentiles of each part, and the warm-up's worst frame.
    // `where` says what drew them ("1280x720, software, no vsync").
    std::string report(const std::string& where) const;

  private:
    double seconds_;
    double elapsed_ = 0;
    int warmUpFrames_ = 0;
    FrameTimes made_;  // the sprite counts summed over the timed frames
    FrameTimes warmUpWorst_;
    std::vector<FrameTimes> frames_;
};

}  // namespace bw::desktop
