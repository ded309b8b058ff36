/*
 * Reads the command line from one table of options, where each row holds a name, the kind of value
 * it needs and a function that stores it. parseOptions() finds the row for an argument, fetches
 * the value, lets the row check and store it, and checks rules between options once all arguments
 * are read. The first problem ends the parse with one message. An unknown name is compared with
 * the same table to suggest a near one.
 */
#include "runner/options.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "runner/decimal.h"
#include "runner/script.h"

namespace bw::runner {
namespace {

// One row of the table. `needs` does two jobs: being empty marks a flag, and its text completes
// the message \"NAME needs ...\".
struct OptionDef {
    std::string_view name;
    std::string_view needs;  // what the value must be; empty for a flag
    // Such an option is refused at the end of the parse unless --headless was given too.
    bool headlessOnly;
    // Stores the value; false when it is not what `needs` says.
    std::function<bool(Options&, std::string_view)> apply;
};

// Built on the first call and kept for the whole run, so views of the names stay valid. The flag
// rows return the value of their assignment, which is true: storing and succeeding are one
// expression.
const std::vector<OptionDef>& optionTable() {
    static const std::vector<OptionDef> kOptions = {
        {"--headless", "", false, [](Options& o, std::string_view) { return o.headless = true; }},
        {"--scene", "a scene name", false,
         [](Options& o, std::string_view v) {
             o.scene = v;
             return true;
         }},
        {"--assets", "a folder", false,
         [](Options& o, std::string_view v) {
             o.assetsDir = v;
             return true;
         }},
        {"--script", "a file", true,
         [](Options& o, std::string_view v) {
             o.scriptPath = v;
             return true;
         }},
        {"--autoplay", "", true, [](Options& o, std::string_view) { return o.autoplay = true; }},
        {"--seconds", "a number of seconds, 0 or more", true,
         [](Options& o, std::string_view v) {
             auto s = parseDecimal(v);
             // Text that is no plain decimal and a negative number are refused alike. 0 is
             // accepted and differs from leaving the option out, which keeps `seconds` unset.
             if (!s || *s < 0) return false;
             o.seconds = *s;
             return true;
         }},
        {"--seed", "a whole number from 0 to 18446744073709551615", false,
         [](Options& o, std::string_view v) {
             auto n = parseWhole(v);
             if (!n) return false;
             o.seed = *n;
             // Recorded apart from the value, because --seed 1 equals the default yet must still
             // be compared with a script's own seed.
             o.seedGiven = true;
             return true;
         }},
        {"--fps", "a whole number from 1 to 1000", true,
         [](Options& o, std::string_view v) {
             auto n = parseWhole(v);
             // The range is checked on the 64-bit number, before the cast to int could cut it.
             if (!n || *n < 1 || *n > 1000) return false;
             o.fps = static_cast<int>(*n);
             return true;
         }},
        {"--trace", "a file, or - for standard output", false,
         [](Options& o, std::string_view v) {
             o.tracePath = v;
             return true;
         }},
        {"--screenshots", "a folder", true,
         [](Options& o, std::string_view v) {
             o.screenshotsDir = v;
             return true;
         }},
        {"--state", "FIELD=VALUE, where FIELD is a field or Class.field", true,
         [](Options& o, std::string_view v) {
             // Splits at the first '=', so later ones belong to the value: `A.b=x=y` sets A.b to
             // `x=y`. `A.b=` is allowed and gives an empty value. Only the shape of the name is
             // checked here; whether the field exists is found out in prepareGame().
             std::size_t eq = v.find('=');
             if (eq == std::string_view::npos || !isStateFieldName(v.substr(0, eq))) return false;
             o.state.push_back({std::string(v.substr(0, eq)), std::string(v.substr(eq + 1))});
             return true;
         }},
        {"--video", "one of ready, not-ready, unsupported", true,
         [](Options& o, std::string_view v) {
             if (v == "ready")
                 o.video = VideoMode::Ready;
             else if (v == "not-ready")
                 o.video = VideoMode::NotReady;
             else if (v == "unsupported")
                 o.video = VideoMode::Unsupported;
             else
                 return false;
             return true;
         }},
        {"--no-ads", "", false, [](Options& o, std::string_view) { return o.noAds = true; }},
        {"--verbose", "", false, [](Options& o, std::string_view) { return o.verbose = true; }},
        {"--help", "", false, [](Options& o, std::string_view) { return o.help = true; }},
        {"--version", "", false, [](Options& o, std::string_view) { return o.version = true; }},
    };
    return kOptions;
}

// Counts the single-character insertions, deletions and replacements that turn `a` into `b`. Only
// one row of the usual table is kept. Two swapped letters cost 2, as in `--fsp` for `--fps`.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the upper-left neighbour, which the loop below overwrites in `row` before it is
        // needed.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before row[j] is replaced, as it is the upper-left neighbour of the next
            // column.
            std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string unknownOption(std::string_view arg) {
    std::string message = "unknown option '" + std::string(arg) + "'";
    for (const OptionDef& def : optionTable()) {
        // Takes the first row within two edits, not the nearest one, so the table's order decides
        // between candidates. `--sed` is 3 away from `--scene` but 1 from `--seed`, and so
        // suggests the latter.
        if (editDistance(arg, def.name) <= 2)
            return message + " (did you mean " + std::string(def.name) + "?)";
    }
    return message;
}

}  // namespace

// Arguments are taken left to right, and an option may use up the one after it as its value.
ParseOptionsResult parseOptions(const std::vector<std::string>& args) {
    ParseOptionsResult result;
    // Drops what was stored so far, so a failed parse hands back plain defaults and not half of a
    // command line.
    auto failWith = [&result](std::string message) {
        result.options = Options{};
        result.error = std::move(message);
        return result;
    };
    std::set<std::string_view> seen;
    std::vector<std::string_view> headlessOnly;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "-h") arg = "--help";
        if (!arg.starts_with("--")) {
            // A lone `-` is no option; it falls through to the message for unexpected arguments.
            if (arg.starts_with("-") && arg.size() > 1) return failWith(unknownOption(arg));
            return failWith("unexpected argument '" + std::string(arg) + "'");
        }
        // With no '=' this is npos, and the substr below then takes the whole argument as the
        // name.
        std::size_t eq = arg.find('=');
        std::string_view name = arg.substr(0, eq);
        auto def = std::find_if(optionTable().begin(), optionTable().end(),
                                [name](const OptionDef& s) { return s.name == name; });
        if (def == optionTable().end()) return failWith(unknownOption(name));
        // --state may be repeated; a second use of another option is an error and does not
        // override the first.
        if (def->name != "--state" && !seen.insert(def->name).second)
            return failWith(std::string(name) + " is given twice");
        // Only noted here, since --headless may still come later on the line.
        if (def->headlessOnly) headlessOnly.push_back(def->name);

        std::string_view value;
        if (def->needs.empty()) {
            if (eq != std::string_view::npos)
                return failWith(std::string(name) + " takes no value");
        } else if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // The next argument is the value unless it starts with two dashes. A single dash is
            // let through, so `--trace -` works and `--seconds -1` gets as far as its own range
            // check. A value that does start with two dashes needs the `--opt=VALUE` form.
            value = args[++i];
        } else {
            return failWith(std::string(name) + " needs " + std::string(def->needs));
        }
        // Catches `--scene=` and an empty argument, neither of which the branches above refuse.
        if (!def->needs.empty() && value.empty())
            return failWith(std::string(name) + " needs " + std::string(def->needs));
        if (!def->apply(result.options, value))
            return failWith(std::string(name) + " needs " + std::string(def->needs) + ", got '" +
                            std::string(value) + "'");
        // Returns before the rest is read, so neither later mistakes nor the rules below can hide
        // the help or the version.
        if (result.options.help || result.options.version) return result;
    }
    // Names the first such option in the order they were typed.
    if (!result.options.headless && !headlessOnly.empty())
        return failWith(std::string(headlessOnly.front()) + " works only with --headless");
    if (result.options.autoplay && !result.options.scriptPath.empty())
        return failWith("--script and --autoplay cannot be used together");
    return result;
}

ParseOptionsResult parseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

// Written by hand beside optionTable(): a new option must be added in both. The defaults named
// here (MainMenu, 1, 60) repeat those in Options and must change with them.
std::string usageText() {
    return R"(usage: bikeworks [--scene NAME] [--seed N] [--trace FILE] [--no-ads] [--verbose]
       bikeworks --headless [options]
       bikeworks --version

  --scene NAME         start in this scene (default MainMenu)
  --seed N             seed of the game's random numbers (default 1; a script's seed line
                       sets it too)
  --trace FILE         write the trace as JSON lines; - for standard output
  --no-ads             draw no ads (they are still traced)
  --assets DIR         load the content from DIR, not the installed one
  --verbose            print every log line on the terminal (the game prints its errors only)
                       and say which content folder was used, and how it was found
  --help, -h           show this text
  --version            show the version

headless only:
  --headless           run with no window and no sound
  --script FILE        play the input script FILE
  --autoplay           play the walkthrough of the whole game
  --seconds S          stop after S seconds of game time
  --fps N              frames per game second, 1 to 1000 (default 60)
  --screenshots DIR    write the script's screenshots to DIR
  --state FIELD=VALUE  set a game-state field before the first scene (repeatable)
  --video MODE         the rewarded video is ready, not-ready or unsupported

Exit status: 0 when the script ran to its end and every expect held, 1 when a check failed or
the game quit early, 2 for bad arguments, a bad script or a scene that fails to load.
)";
}

}  // namespace bw::runner
