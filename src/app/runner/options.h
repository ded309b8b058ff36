#pragma once
// Command-line options of `bikeworks` and its `--headless` runner.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::runner {

// What the video-ad service answers when the game asks for a rewarded video.
enum class VideoMode { Ready, NotReady, Unsupported };

struct StateAssignment {
    std::string field;  // `field` or `Class.field`
    std::string value;  // as written; may be empty
    friend bool operator==(const StateAssignment&, const StateAssignment&) = default;
};

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string scene = "MainMenu";  // checked against the build's scene list when loading
    std::string assetsDir;           // empty: looked for (runner/assets_folder.h)
    std::string scriptPath;
    bool autoplay = false;
    std::optional<double> seconds;  // stop after this much game time
    std::uint64_t seed = 1;
    bool seedGiven = false;  // --seed was on the command line (a script may name its own)
    int fps = 60;
    std::string tracePath;  // empty: no trace; "-": standard output
    std::string screenshotsDir;
    std::vector<StateAssignment> state;  // in the order given
    std::optional<VideoMode> video;
    bool noAds = false;
    bool verbose = false;  // every log line on the terminal, and what the launch chose
    friend bool operator==(const Options&, const Options&) = default;
};

struct ParseOptionsResult {
    Options options;
    std::string error;  // empty when the arguments were good
    bool ok() const { return error.empty(); }
};

// `argv[0]` is the program and is skipped. Values go as `--opt VALUE` or `--opt=VALUE`.
// `--help` (or `-h`) and `--version` stop the parse and succeed with `help` or `version` set.
ParseOptionsResult parseOptions(int argc, const char* const* argv);
// The arguments without the program name.
ParseOptionsResult parseOptions(const std::vector<std::string>& args);

std::string usageText();

}  // namespace bw::runner
