#pragma once
// The game in the page: one engine and one game, fed by the page's presses through the shared
// pointer routing, stepped at the fixed logic rate, drawn from the shared draw list and heard
// through the shared mixer. The page's JavaScript calls in through web_exports.cpp; what the game
// asks of the page goes out through PageHooks. Plain C++, so the desktop build tests it too.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "runner/launch.h"
#include "runner/options.h"
#include "runner/runner.h"
#include "view/ad_control.h"
#include "view/mute_icon.h"
#include "view/pointer_router.h"
#include "view/step_clock.h"
#include "web/page_query.h"

namespace bw {
class Engine;
}

namespace bw::web {

// What the game needs of the page around it.
class PageHooks {
  public:
    virtual ~PageHooks() = default;
    // A store link, for a new tab that has no access to the game's page.
    virtual void openUrl(const std::string& /*url*/) {}
};

// What a step of the script player did.
enum class ScriptStep { Ended, Framed, Held };

enum class PointerKind { Mouse, Finger };
enum class PointerPhase { Down, Move, Up, Cancel };

class WebGame {
  public:
    WebGame(PageOptions page, PageHooks& hooks);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Launches as `bikeworks` does: reads the script the options play, loads and checks the
    // content from `assets` and requests the start scene; the sound bank is rendered when
    // `withSound`. Returns the error to show, or empty.
    std::string start(const std::string& assets, bool withSound = true);
    const PageOptions& page() const { return page_; }
    Engine& engine() { return *engine_; }

    // Playing by hand: `elapsed` seconds of wall time went by; runs the logic steps now due.
    // False once the game has quit.
    bool tick(double elapsed);
    // The page was hidden and is back: the clock starts afresh, the game goes on where it was.
    void resumeClock() { clock_.reset(); }

    // The canvas's size in device pixels.
    void resize(int width, int height);
    void pointer(PointerKind kind, PointerPhase phase, int64_t id, float x, float y);
    void back(bool down);
    void releaseAll();

    // The current frame for the page to draw (web/draw.js reads it).
    const std::vector<float>& draw();
    // The catalogue as JSON: [{"name", "file" (below the content folder), "w", "h"}] by id.
    std::string spritesJson() const;
    // The platform's colours (view/palette.h) as JSON: {"bars": [r, g, b], "adStrip": ...}.
    static std::string paletteJson();

    // Interleaved stereo at the mixer's rate.
    void mix(float* out, int frames) { mixer_.mix(out, frames); }
    // The page's mute button and M: traced, and the speaker shows for a moment.
    void setMuted(bool muted);
    bool muted() const { return mixer_.muted(); }
    int sampleRate() const { return mixer_.sampleRate(); }

    // The script player, the runner's own, a frame at a time: `startScript`, then `stepScript`
    // whenever the page wants the next frame, until it ends. At a `screenshot NAME` line it
    // holds (`holding()` names it) until `releaseHold`. Status and message as the headless
    // runner gives them.
    std::string startScript();
    ScriptStep stepScript();
    const std::string& holding() const { return holding_; }
    void releaseHold() { holding_.clear(); }
    const runner::RunResult& scriptResult() const { return runner_->result(); }
    // Logic steps due after `elapsed` seconds of wall time, for the script player at the
    // display's pace.
    int stepsDue(double elapsed) { return clock_.due(elapsed); }

    // The trace lines written since the last call.
    std::string takeTrace();

    // For the page's tests: the current scene's name, and an object of it as JSON (found,
    // active, its world x and y, and where a finger touches it, in output pixels: the centre of
    // its collider, or its position, as scripts aim).
    std::string sceneName() const;
    std::string inspect(const std::string& name) const;

  private:
    void refreshLayout();

    PageOptions page_;
    PageHooks& hooks_;
    runner::Options options_;
    runner::LaunchScript script_;
    std::unique_ptr<Engine> engine_;
    audio::SoundBank bank_;
    audio::Mixer mixer_;
    std::unique_ptr<view::AdControl> ads_;
    view::PointerRouter router_;
    view::StepClock clock_;
    view::MuteIcon muteIcon_;
    std::ostringstream trace_;
    std::vector<float> drawBuffer_;
    std::unique_ptr<runner::Runner> runner_;
    std::unique_ptr<runner::ScreenshotWriter> hold_;
    std::string holding_;
    std::string assets_;
    int width_ = 1280, height_ = 720;
};

}  // namespace bw::web
