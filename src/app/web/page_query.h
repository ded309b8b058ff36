#pragma once
// The page's address options (`?autoplay&seed=1&speed=max`) as the runner's command-line options,
// so the page and `bikeworks` check them the same way. Plain C++: tested on the desktop build.
#include <string>
#include <utility>
#include <vector>

namespace bw::web {

struct PageOptions {
    std::vector<std::string> args;     // for runner::parseOptions
    bool scriptPlayer = false;         // a script plays: ?autoplay or ?script=NAME
    bool speedMax = false;             // frames as fast as the page can step them
    bool drawAds = true;               // ?noads draws no ad stand-ins (still traced)
    bool trace = false;                // keep the trace while playing by hand (?trace)
    bool holds = false;                // ?hold: the script's `screenshot` lines hold the page
    std::vector<std::string> ignored;  // keys the page does not know
    std::string error;                 // empty when the options are good
    bool ok() const { return error.empty(); }
};

// `query` holds the decoded key and value of each address option in order; a key without a value
// has an empty one. `assets` is the content folder the scripts are read from.
PageOptions pageOptions(const std::vector<std::pair<std::string, std::string>>& query,
                        const std::string& assets);

}  // namespace bw::web
