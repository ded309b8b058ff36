#pragma once
// The headless runner's input scripts: one command a line, parsed up front into plain data so a
// bad script fails before the game starts. Names are resolved to objects later, frame by frame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw::runner {

// A pointer target: a world point `x,y`, or an object `NAME` / `NAME+dx,dy`, which stands for the
// centre of the object's collider (or its position) plus the offset.
struct Position {
    std::string object;   // empty for a world point
    double x = 0, y = 0;  // the world point, or the offset from the object
    bool isObject() const { return !object.empty(); }
    friend bool operator==(const Position&, const Position&) = default;
};

struct Condition {
    enum class Kind {
        Scene,
        NextScene,
        Log,
        NoLog,
        Event,
        NoEvent,
        State,
        Active,
        Shown,
        Alpha,
        Enabled,
        Position,
        Still
    };
    enum class Compare { Less, LessEqual, Equal, GreaterEqual, Greater };

    Kind kind = Kind::Scene;
    // Scene: the scene; NextScene: nothing (the runner takes it from the build's list);
    // State: the field (`field` or `Class.field`); Event, NoEvent: the kind
    // of trace event; the others: the object.
    std::string name;
    // Event, NoEvent: the fields the event must have, and their values as written.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string text;                  // Log, NoLog: the text to look for in the logged lines
    std::string value;                 // State: the expected value as written
    std::string component;             // Enabled: the component's type name
    bool expected = true;              // Active, Shown, Enabled
    Compare compare = Compare::Equal;  // Alpha
    double alpha = 0;                  // Alpha
    double x = 0, y = 0;               // Position
    double tolerance = 0.01;           // Position
    bool local = false;                // Position: compare the local position, not the world one
    friend bool operator==(const Condition&, const Condition&) = default;
};

// Times in game seconds. `seconds` holds, per kind:
//   Wait: S · Hold: S · Drag: the move time (0.5 unless given) · Move: the move time (0 = jump)
//   Follow: the limit of `until` (30 unless given) or the time of `for`
//   Back: S, or empty for a single frame · WaitFor: the limit (30 unless given)
// and is empty for the kinds that take no time.
struct Command {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Hold,
        Drag,
        Down,
        Move,
        Up,
        Follow,
        Touch,
        Mouse,
        Finger,
        Back,
        WaitFor,
        Expect,
        Screenshot,
        Seed,
    };

    Kind kind = Kind::Wait;
    int line = 0;      // 1-based
    std::string text;  // the line as written, without its comment, for messages

    std::optional<double> seconds;
    int count = 0;           // Frames: the frame count; Finger: the finger
    std::uint64_t seed = 0;  // Seed
    Position at;             // Tap, Hold, Down, Move; Drag: where it starts
    Position to;             // Drag: where it ends
    std::string object;      // Follow: the object that is kept under the target
    std::string underTag;    // Follow
    std::string avoidTag;    // Follow: empty when there is none
    // WaitFor, Expect; Follow: the `until` condition, empty for `for S`.
    std::optional<Condition> condition;
    std::string file;  // Screenshot: relative to the screenshots folder
    friend bool operator==(const Command&, const Command&) = default;
};

struct ParseResult {
    std::vector<Command> commands;
    std::string error;  // "FILE:LINE: message"; empty when the script parsed
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

// Parses a whole script. `fileName` only names the script in messages. Rules worth knowing:
// - `#` starts a comment outside double quotes; names with blanks are quoted ("Final Scene").
// - `wait-for next-scene [S]`: waits for the scene that follows, in the build's list, the one
//   playing when the wait begins, so that a stage's walkthrough names no other stage. Only after
//   wait-for; the last scene of the list has none (name the scene to wait for there).
// - `log TEXT` / `no-log TEXT`: unquoted TEXT runs to the end of the line, so a time limit after it
//   (`wait-for log "Saved" 5`) needs the text quoted.
// - `event KIND [FIELD=VALUE ...]` / `no-event KIND [FIELD=VALUE ...]`: a trace event of that kind
//   (`gate`, `url`) with those fields was (was not) traced since the previous `event` that
//   matched; a VALUE is compared with the field as written in the trace (`a=12`, `url=market:x`),
//   and quoted when it has blanks (`guards="rate us"`).
// - `seed N`: the run's seed, for a script whose play depends on it; only as its first line, since
//   the game draws its random numbers from the first frame on.
// - Times are from 0 to 1000000 seconds; `state` conditions name a field the game has.
// - Optional arguments are read left to right: in `wait-for position NAME x,y 2` the 2 is the
//   tolerance; write `wait-for position NAME x,y 0.01 2` for a limit of 2 seconds.
// - `mouse`, `touch` (finger 0) and `finger N` choose the pointer that the pointer lines after them
//   move. Each finger and the mouse keep a state of their own: one may stay down while another is
//   chosen and presses (`down A`, `finger 1`, `tap B`, `finger 0`, `up`). Every pointer still down
//   when the script ends is released.
ParseResult parseScript(std::string_view text, std::string_view fileName);

// A game-state field as scripts and `--state` name it: `field` or `Class.field`.
bool isStateFieldName(std::string_view name);

}  // namespace bw::runner
