#pragma once
// The desktop game in its four parts, as runDesktop calls them: initialise (the sound bank, the
// window, sound), then update (events and the logic steps now due) and draw (the frame, shown)
// for as long as it runs, then deinitialise. Logic runs at the engine's fixed step; drawing as
// often as the display shows a picture. With --autoplay the runner's script player takes the
// pointer's place, a step at a time.
#include <cstdint>
#include <memory>
#include <string>

#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "desktop/desktop.h"
#include "desktop/frame_stats.h"
#include "desktop/full_screen.h"
#include "desktop/input_router.h"
#include "desktop/scene_renderer.h"
#include "desktop/sound_device.h"
#include "desktop/window.h"
#include "view/ad_control.h"
#include "view/mute_icon.h"
#include "view/step_clock.h"

namespace bw::runner {
class Runner;
}

namespace bw::desktop {

class DesktopAppServices;

// Of the time a turn has left, what making sound clips leaves free: estimates may be short.
inline constexpr double kClipRoom = 0.003;

class DesktopGame {
  public:
    DesktopGame(EngineHost& engine, const DesktopOptions& options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Returns an error text for the player, or empty.
    std::string initialise();
    bool running() const { return running_; }
    void update();
    void draw();
    // Rests until the next step is due (without vsync the loop would spin).
    void rest();
    // Prints the frame statistics, closes sound and the window. Returns the exit status.
    int deinitialise();

  private:
    void handleEvents();
    // One logic step: the script's next frame, or the game's own.
    bool step();
    void showFirstFrame();
    double since(std::uint64_t counter) const;

    EngineHost& engine_;
    const DesktopOptions& options_;
    audio::SoundBank bank_;
    audio::Mixer mixer_;
    SoundDevice device_;
    bool audioSubsystem_ = false;
    Window window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<AdControl> ads_;
    view::MuteIcon muteIcon_;
    DesktopAppServices* app_ = nullptr;  // owned by the engine; none while a script plays
    std::unique_ptr<runner::Runner> runner_;
    InputRouter input_;
    FullScreenToggle fullScreen_;
    view::StepClock steps_;
    FrameStats stats_;
    DebugInfo debug_;
    Layout layout_;
    int outW_ = 0, outH_ = 0;
    bool running_ = false, paused_ = false, debugShown_ = false, firstShown_ = false;
    bool initialised_ = false;
    int status_ = 0;
    double frequency_ = 1;
    std::uint64_t lastTurn_ = 0, turnStart_ = 0;
    double dt_ = 0;  // seconds from the last turn's start to this one's
    FrameTimes times_;
    SpriteTextures::Counters aheadCounted_;  // of the work ahead, what the statistics have seen
};

}  // namespace bw::desktop
