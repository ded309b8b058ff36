#pragma once
// Plays a script against the engine through the same input path as the desktop game.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "runner/script.h"
#include "runner/steps.h"

namespace bw {
class EngineHost;
class GameObject;
}  // namespace bw

namespace bw::runner {

// Draws the current frame into a PNG file; returns an error text, or empty.
class ScreenshotWriter {
  public:
    virtual ~ScreenshotWriter() = default;
    virtual std::string write(const std::string& path) = 0;
};

struct RunResult {
    int status = 0;  // 0 ran to the end, 1 a check failed, 2 a bad script
    std::string message;
};

class Runner {
  public:
    explicit Runner(EngineHost& engine);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    void setScreenshots(std::string dir, ScreenshotWriter* writer);
    // Stop after this much game time, whatever the script still holds.
    void setTimeLimit(std::optional<double> seconds) { limit_ = seconds; }
    RunResult run(const std::vector<Command>& commands, const std::string& scriptName);
    // The same, a frame at a time, for a front end that draws in between: `start`, then
    // `advance` until it returns false, then `result`. Each `advance` runs at most one frame; it
    // also returns after a `screenshot` line, before the next frame.
    void start(const std::vector<Command>& commands, const std::string& scriptName);
    bool advance();
    const RunResult& result() const { return result_; }
    // Plays more commands after `run`, from where it left the game and the pointer, for a driver
    // that picks each next command from what the scene shows. Nothing is released at the end.
    // The log lines and events the runner keeps for checks are those that some command it has been
    // given reads, from when it was given: a check of a kind no earlier command read sees only
    // what came after it was given.
    RunResult resume(const std::vector<Command>& commands);
    // The game quit or the time limit ran out: no command plays any more.
    bool stopped() const { return stopped_; }
    // Runs frames until the time limit (no script).
    RunResult idle();
    // Told after every frame how long the engine took for it, in seconds of wall time.
    void setFrameObserver(std::function<void(double)> observer) { observer_ = std::move(observer); }

  private:
    struct Failure {
        int status;
        std::string message;
    };
    // `first`: a fresh run, which loads the start scene and releases every pointer at its end.
    void begin(const std::vector<Command>& commands, bool first);
    void runFrame();
    Steps frame();
    Steps play(bool first);
    Steps step(const Command& c);
    Steps frames(int n);
    Steps waitSeconds(double s);
    Vec2 screenOf(const Position& p, const Command& c);
    void press(Vec2 at);
    void moveTo(Vec2 at);
    void release();  // the current pointer, if it is down
    void releaseAll();
    Steps moveOver(Vec2 from, Vec2 to, double seconds);
    Steps follow(const Command& c);
    // `wait-for next-scene`: a wait for the scene after the one playing now in the build's list.
    Condition nextScene(const Command& c);
    // Whether the condition holds; when it does not and `why` is given, what was found instead.
    bool check(const Condition& cond, std::string* why = nullptr);
    bool checkEvent(const Condition& cond, std::string* why);
    // What was found instead of the condition, for a failure's message.
    std::string whyNot(const Condition& cond);
    // Keeps what the checks of these commands read from now on.
    void readFor(const std::vector<Command>& commands);
    bool reads(std::string_view kind) const;
    GameObject* object(const std::string& name, const Command& c);
    [[noreturn]] void fail(int status, const Command& c, const std::string& what);
    int framesFor(double seconds) const;

    EngineHost& engine_;
    std::string script_;
    std::string shotsDir_;
    ScreenshotWriter* shots_ = nullptr;
    std::optional<double> limit_;
    // One pointer state per finger, and one for the mouse, so one finger can hold while another
    // presses. The pointer lines of the script act on the current one.
    struct Pointer {
        bool down = false;
        Vec2 at{640, 360};
    };
    static constexpr int kMouse = -1;
    std::map<int, Pointer> pointers_;
    int current_ = kMouse;
    Pointer& pointer() { return pointers_[current_]; }
    std::deque<std::string> logLines_;
    std::deque<nlohmann::json> events_;  // the trace since the last `event` that matched
    // What the checks read: log lines, and the events of these kinds.
    bool readsLog_ = false;
    std::vector<std::string> eventKinds_;
    int listener_ = 0;
    bool stopped_ = false;
    std::function<void(double)> observer_;
    std::vector<Command> commands_;
    RunResult result_;
    std::optional<Steps> playing_;
    std::coroutine_handle<> suspended_;  // the innermost part of the play, between frames
};

}  // namespace bw::runner
