/*
 * Checks how command lines become Options, without running the program. One table pairs argument
 * lists with the complete Options they must give, another with the exact error text they must be
 * refused with; both go through `parseOptions` as lists that leave out the program's name.
 * Separate tests cover the argc and argv form, and tie the usage text to a list kept here and the
 * man page to the usage text.
 */
#include "runner/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>

// g++ 12 warns when designated initializers leave members at their defaults, which is the point.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bw::runner {

// GoogleTest finds this by argument-dependent lookup when a comparison of Options fails, so it has
// to sit in the namespace of Options and not in the unnamed one below. A field left out here could
// differ without the failure message showing it.
void PrintTo(const Options& o, std::ostream* os) {
    *os << "{help " << o.help << " headless " << o.headless << " scene '" << o.scene << "' assets '"
        << o.assetsDir << "' script '" << o.scriptPath << "' autoplay " << o.autoplay
        << " seconds ";
    // An optional has no stream operator of its own. Writing "none" keeps an unset duration apart
    // from 0, which is a duration the option accepts.
    if (o.seconds)
        *os << *o.seconds;
    else
        *os << "none";
    *os << " seed " << o.seed << (o.seedGiven ? " (given)" : "") << " fps " << o.fps << " trace '"
        << o.tracePath << "' screenshots '" << o.screenshotsDir << "' state";
    for (const auto& s : o.state) *os << ' ' << s.field << '=' << s.value;
    *os << " video " << (o.video ? static_cast<int>(*o.video) : -1) << " no-ads " << o.noAds
        << " version " << o.version << " verbose " << o.verbose << '}';
}

namespace {

// Fields that `expected` does not name keep their defaults, and the whole struct is compared, so a
// row also fails when an option changes a field it should leave alone.
struct GoodArgs {
    std::vector<std::string> args;
    Options expected;
};

class OptionsGood : public testing::TestWithParam<GoodArgs> {};

// The error is checked first, so a refused command line shows its message rather than a long
// difference between two Options.
TEST_P(OptionsGood, Parse) {
    ParseOptionsResult result = parseOptions(GetParam().args);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options, GetParam().expected);
}

// Values come both as `--name value` and as `--name=value`. A state splits at its first equals
// sign: "Title=a=b" sets Title to "a=b", and "Garage.count=" sets an empty value. The seed
// 18446744073709551615 is the largest that 64 bits hold, and 1000 is the highest frame rate taken.
// A lone "-" counts as a value for --trace, not as an option.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsGood,
    testing::Values(
        GoodArgs{{}, {}},
        GoodArgs{{"--no-ads", "--trace=run.jsonl", "--scene", "Sceene-1", "--seed", "7"},
                 {.scene = "Sceene-1",
                  .seed = 7,
                  .seedGiven = true,
                  .tracePath = "run.jsonl",
                  .noAds = true}},
        GoodArgs{{"--verbose"}, {.verbose = true}},
        GoodArgs{{"--headless", "--verbose"}, {.headless = true, .verbose = true}},
        GoodArgs{{"--headless", "--seed=42", "--fps", "30", "--trace", "-"},
                 {.headless = true, .seed = 42, .seedGiven = true, .fps = 30, .tracePath = "-"}},
        GoodArgs{{"--headless", "--script=walk.txt", "--seconds", "2.5", "--screenshots", "shots",
                  "--state", "Coins=3", "--state=Garage.count=", "--video", "not-ready", "--assets",
                  "fixtures"},
                 {.headless = true,
                  .assetsDir = "fixtures",
                  .scriptPath = "walk.txt",
                  .seconds = 2.5,
                  .screenshotsDir = "shots",
                  .state = {{"Coins", "3"}, {"Garage.count", ""}},
                  .video = VideoMode::NotReady}},
        GoodArgs{{"--headless", "--autoplay", "--seed", "18446744073709551615", "--fps=1000",
                  "--video=unsupported"},
                 {.headless = true,
                  .autoplay = true,
                  .seed = 18446744073709551615ull,
                  .seedGiven = true,
                  .fps = 1000,
                  .video = VideoMode::Unsupported}},
        GoodArgs{{"--headless", "--state", "Title=a=b"},
                 {.headless = true, .state = {{"Title", "a=b"}}}},
        GoodArgs{{"--verbose", "--scene", "Sceene-2"}, {.scene = "Sceene-2", .verbose = true}},
        // Help and the version win over anything after them.
        GoodArgs{{"--help", "--sceen"}, {.help = true}}, GoodArgs{{"-h"}, {.help = true}},
        GoodArgs{{"--verbose", "--version", "--script"}, {.version = true, .verbose = true}}));

// The message is compared whole, so a change to the parser's wording has to be made here too.
struct BadArgs {
    std::vector<std::string> args;
    const char* message;
};

class OptionsBad : public testing::TestWithParam<BadArgs> {};

// `EXPECT_FALSE` lets the test go on, so a command line wrongly accepted also shows the message it
// should have given.
TEST_P(OptionsBad, Rejected) {
    ParseOptionsResult result = parseOptions(GetParam().args);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, GetParam().message);
}

// A value that is absent gives the message without its "got" part, while a bad one is quoted.
// "--trace --headless" counts as absent because an option does not serve as a value, yet "-1"
// after --seed is taken and refused as a number. The limits are tried one step outside: 0 and 1001
// for --fps, and one more than the largest 64-bit number for --seed. A repeated option is caught
// even when its two uses are spelt differently.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsBad,
    testing::Values(
        BadArgs{{"--sceen", "X"}, "unknown option '--sceen' (did you mean --scene?)"},
        BadArgs{{"--frobnicate"}, "unknown option '--frobnicate'"},
        BadArgs{{"-x"}, "unknown option '-x'"},
        BadArgs{{"walk.txt"}, "unexpected argument 'walk.txt'"},
        BadArgs{{"--headless", "--fps", "0"}, "--fps needs a whole number from 1 to 1000, got '0'"},
        BadArgs{{"--headless", "--fps", "1001"},
                "--fps needs a whole number from 1 to 1000, got '1001'"},
        BadArgs{{"--headless", "--fps=2.5"},
                "--fps needs a whole number from 1 to 1000, got '2.5'"},
        BadArgs{{"--headless", "--fps"}, "--fps needs a whole number from 1 to 1000"},
        BadArgs{{"--trace", "--headless"}, "--trace needs a file, or - for standard output"},
        BadArgs{{"--scene="}, "--scene needs a scene name"},
        BadArgs{{"--headless=yes"}, "--headless takes no value"},
        BadArgs{{"--seed", "-1"},
                "--seed needs a whole number from 0 to 18446744073709551615, got '-1'"},
        BadArgs{{"--seed", "18446744073709551616"},
                "--seed needs a whole number from 0 to 18446744073709551615, got "
                "'18446744073709551616'"},
        BadArgs{{"--headless", "--seconds", "nan"},
                "--seconds needs a number of seconds, 0 or more, got 'nan'"},
        BadArgs{{"--headless", "--seconds", "-2"},
                "--seconds needs a number of seconds, 0 or more, got '-2'"},
        BadArgs{{"--headless", "--state", "Coins"},
                "--state needs FIELD=VALUE, where FIELD is a field or Class.field, got 'Coins'"},
        BadArgs{{"--headless", "--state", "=3"},
                "--state needs FIELD=VALUE, where FIELD is a field or Class.field, got '=3'"},
        BadArgs{{"--headless", "--video", "maybe"},
                "--video needs one of ready, not-ready, unsupported, got 'maybe'"},
        BadArgs{{"--script", "walk.txt"}, "--script works only with --headless"},
        BadArgs{{"--headless", "--script", "walk.txt", "--autoplay"},
                "--script and --autoplay cannot be used together"},
        BadArgs{{"--seed", "1", "--seed=2"}, "--seed is given twice"}));

TEST(Options, ArgvSkipsProgramName) {
    // The count of 4 includes the program's name. Were it not skipped, "bikeworks" would be
    // refused as an unexpected argument, as "walk.txt" is in the table above.
    const char* argv[] = {"bikeworks", "--headless", "--scene", "Sceene-3"};
    ParseOptionsResult result = parseOptions(4, argv);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.scene, "Sceene-3");
}

// The list is kept by hand: a new option is checked against the usage text only once it is added
// here.
TEST(Options, UsageNamesEveryOption) {
    std::string usage = usageText();
    for (const char* option :
         {"--headless", "--scene", "--assets", "--script", "--autoplay", "--seconds", "--seed",
          "--fps", "--trace", "--screenshots", "--state", "--video", "--no-ads", "--verbose",
          "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The names are taken from the usage text itself, so an option added there fails this test until
// the man page has it as well.
TEST(Options, ManPageNamesEveryOptionOfTheUsage) {
    std::ifstream in(BIKEWORKS_SOURCE_DIR "/dist/bikeworks.6.in");
    ASSERT_TRUE(in) << "no man page";
    std::stringstream text;
    text << in.rdbuf();
    // roff writes a hyphen as \-.
    std::string page = std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
    // The iterators below point into this string, so it needs a name and must outlive the loop;
    // iterating over a temporary would leave them dangling.
    std::string usage = usageText();
    // The match stops at the first character that is neither a small letter nor a hyphen, so a
    // form such as "--fps=N" would give just "--fps".
    std::regex option("--[a-z-]+");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it)
        EXPECT_NE(page.find(it->str()), std::string::npos) << it->str();
}

}  // namespace
}  // namespace bw::runner
