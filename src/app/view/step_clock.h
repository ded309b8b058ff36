#pragma once
// The game's logic runs at a fixed step (the fades and the screw test count frames, so a faster
// screen must not play faster), taken from the wall time between the display's frames. After a
// stall (a window drag, a slow disk, a page in the background) the game goes on from where it
// stood rather than racing through the lost time.
namespace bw::view {

class StepClock {
  public:
    // The backlog kept after a stall, in seconds.
    static constexpr double kMaxBacklog = 0.1;

    explicit StepClock(double step) : step_(step) {}

    // `elapsed` seconds of wall time went by: the number of steps now due, taken from the backlog.
    int due(double elapsed);
    // Forgets the backlog (the game was paused).
    void reset() { backlog_ = 0; }
    // Wall time not yet stepped, in seconds.
    double backlog() const { return backlog_; }
    double step() const { return step_; }

  private:
    double step_;
    double backlog_ = 0;
};

}  // namespace bw::view
