// The page's address options become the runner's command-line options, and the runner's own
// checks then judge them as they judge a command line.
#include <gtest/gtest.h>

#include "runner/options.h"
#include "web/page_query.h"

namespace bw::web {
namespace {

using Query = std::vector<std::pair<std::string, std::string>>;

// Turns address options into runner arguments with pageOptions and passes those on to the runner's
// own parseOptions, as a launch would. The first test compares the arguments and the page's own
// flags; the second takes the error from whichever stage refuses. The folder "/a" only forms the
// walkthrough path, and no file is read from it here.
TEST(PageQuery, TheAddressOptionsAreTheRunnersOptions) {
    struct Case {
        Query query;
        std::vector<std::string> args;
        bool scriptPlayer, speedMax, drawAds;
    };
    // Either autoplay or script adds --headless and sets scriptPlayer. The script name "Final
    // Scene-home" becomes /a/walkthroughs/Final Scene-home.txt, as an argument of its own. Speed
    // gives no argument, only speedMax, while noads gives both --no-ads and a false drawAds.
    const Case cases[] = {
        {{}, {}, false, false, true},
        {{{"autoplay", ""}, {"seed", "1"}, {"speed", "max"}},
         {"--headless", "--autoplay", "--seed=1"},
         true,
         true,
         true},
        {{{"script", "Final Scene-home"}, {"scene", "Final Scene"}, {"speed", "1"}},
         {"--headless", "--script", "/a/walkthroughs/Final Scene-home.txt", "--scene=Final Scene"},
         true,
         false,
         true},
        {{{"noads", ""}, {"scene", "Sceene-1"}},
         {"--no-ads", "--scene=Sceene-1"},
         false,
         false,
         false},
        {{{"utm_source", "home"}, {"trace", ""}}, {}, false, false, true},
    };
    for (const Case& c : cases) {
        PageOptions p = pageOptions(c.query, "/a");
        ASSERT_TRUE(p.ok()) << p.error;
        EXPECT_EQ(p.args, c.args);
        EXPECT_EQ(p.scriptPlayer, c.scriptPlayer);
        EXPECT_EQ(p.speedMax, c.speedMax);
        EXPECT_EQ(p.drawAds, c.drawAds);
        EXPECT_TRUE(runner::parseOptions(p.args).ok()) << runner::parseOptions(p.args).error;
    }
    // An option the page does not know is no error: it is listed in ignored and the launch goes
    // on.
    EXPECT_EQ(pageOptions({{"utm_source", "home"}}, "/a").ignored,
              std::vector<std::string>{"utm_source"});
}

TEST(PageQuery, BadOptionsAreRefusedWithAMessage) {
    struct Case {
        Query query;
        const char* message;  // from the page, or from the runner's option check
    };
    // A script name becomes part of a file path, so an empty one or one with a slash is refused.
    // The state case fails because nothing in its query adds --headless.
    const Case cases[] = {
        {{{"script", "../build"}}, "?script needs the name of a walkthrough, got '../build'"},
        {{{"script", ""}}, "?script needs the name of a walkthrough, got ''"},
        {{{"script", "a/b"}}, "?script needs the name of a walkthrough, got 'a/b'"},
        {{{"speed", "fast"}}, "?speed is max or 1, got 'fast'"},
        {{{"autoplay", "yes"}}, "?autoplay takes no value"},
        {{{"seed", "x"}}, "--seed needs a whole number from 0 to 18446744073709551615, got 'x'"},
        {{{"scene", ""}}, "--scene needs a scene name"},
        {{{"state", "tankcolor=2"}}, "--state works only with --headless"},
        {{{"autoplay", ""}, {"script", "MainMenu"}},
         "--script and --autoplay cannot be used together"},
    };
    for (const Case& c : cases) {
        PageOptions p = pageOptions(c.query, "/a");
        // The runner's check is asked only when the page has accepted the query.
        std::string error = p.ok() ? runner::parseOptions(p.args).error : p.error;
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace bw::web
