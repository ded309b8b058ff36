/*
 * Translates the page's address options into command-line arguments and a few switches for the
 * page itself. Options are read in order, and the first bad one ends the reading with an error;
 * unknown keys are only noted. Script and game options are gathered apart and joined at the end,
 * so args stays empty when there is an error, and callers must look at ok() first.
 */
#include "web/page_query.h"

#include <algorithm>

namespace bw::web {
namespace {

// A walkthrough by its name as the file has it ("Sceene-1", "Final Scene-home"): never a path.
bool isScriptName(const std::string& name) {
    // The name becomes part of a file path: with no slash allowed and no leading dot, it stays a
    // plain file name within the walkthroughs folder.
    if (name.empty() || name.front() == '.' || name.front() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == ' ' || c == '-' || c == '_' || c == '.';
    });
}

}  // namespace

PageOptions pageOptions(const std::vector<std::pair<std::string, std::string>>& query,
                        const std::string& assets) {
    PageOptions p;
    std::vector<std::string> script, game;
    // False means the error is already set, and the caller must return at once.
    auto flag = [&](const std::string& key, const std::string& value) {
        if (value.empty()) return true;
        p.error = "?" + key + " takes no value";
        return false;
    };
    for (const auto& [key, value] : query) {
        if (key == "autoplay") {
            if (!flag(key, value)) return p;
            script.push_back("--autoplay");
        } else if (key == "script") {
            if (!isScriptName(value)) {
                p.error = "?script needs the name of a walkthrough, got '" + value + "'";
                return p;
            }
            script.insert(script.end(), {"--script", assets + "/walkthroughs/" + value + ".txt"});
        } else if (key == "speed") {
            if (value != "max" && value != "1") {
                p.error = "?speed is max or 1, got '" + value + "'";
                return p;
            }
            // When the key is repeated the last value wins, since this assigns rather than adds.
            p.speedMax = value == "max";
        } else if (key == "noads") {
            if (!flag(key, value)) return p;
            p.drawAds = false;
            game.push_back("--no-ads");
        } else if (key == "hold") {
            if (!flag(key, value)) return p;
            p.holds = true;
        } else if (key == "trace") {
            if (!flag(key, value)) return p;
            p.trace = true;
        } else if (key == "scene" || key == "seed" || key == "state" || key == "video" ||
                   key == "seconds") {
            // Empty values reach the option's own check and its message.
            game.push_back("--" + key + "=" + value);
        } else {
            p.ignored.push_back(key);
        }
    }
    p.scriptPlayer = !script.empty();
    // The script player is the runner's own: its options are the headless runner's.
    if (p.scriptPlayer) p.args.push_back("--headless");
    // Script options come before the game's, whatever their order in the address:
    // `?seed=1&autoplay` gives --headless --autoplay --seed=1.
    p.args.insert(p.args.end(), script.begin(), script.end());
    p.args.insert(p.args.end(), game.begin(), game.end());
    return p;
}

}  // namespace bw::web
