/*
 * Feeds short scripts to parseScript and compares what comes back, with no engine or runner
 * involved. Two tables carry most of the checks: a good row pairs one script line with the whole
 * Command it must give, and a bad row pairs a line with the exact error text. The PrintTo
 * overloads turn those rows and the parsed values into readable text when a comparison fails. The
 * single tests after the tables cover what one line alone can't show: line numbers across comments
 * and CRLF endings, the place of `seed`, scripts without commands, and the form of state field
 * names.
 */
#include "runner/script.h"

#include <gtest/gtest.h>

#include <ostream>

// g++ 12 warns when designated initializers leave members at their defaults, which is the point.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bw::runner {

// Readable failure messages for the table tests.
void PrintTo(const Position& p, std::ostream* os) {
    // The object form prints like `"Bolt"+0.25,-1` and a world point like `1,-2.5`. The quotes
    // keep an object named 3,4 apart from the point 3,4, a difference the table tests on purpose.
    if (p.isObject()) *os << '"' << p.object << "\"+";
    *os << p.x << ',' << p.y;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stand in
// bw::runner beside the types they print; moved into the unnamed namespace below, they would not
// be found. The members are printed whatever the kind is, so a value the parser set where this
// kind has no use for it shows up as well. Enums are printed as their numbers, to be looked up in
// the declaration order of the enum.
void PrintTo(const Condition& c, std::ostream* os) {
    *os << "{kind " << static_cast<int>(c.kind) << " name '" << c.name << "' text '" << c.text
        << "' value '" << c.value << "' component '" << c.component << "' expected " << c.expected
        << " compare " << static_cast<int>(c.compare) << " alpha " << c.alpha << " at " << c.x
        << ',' << c.y << " tolerance " << c.tolerance << " local " << c.local << " fields";
    // Each pair prints as key='value', so spaces inside a value stay visible: the guards field of
    // the gate row comes out as guards='rate us'.
    for (const auto& [key, value] : c.fields) *os << ' ' << key << "='" << value << "'";
    *os << '}';
}

// Leaves out the command's line and text, since ParsesToCommand clears both before it compares. A
// test that compares whole commands without clearing them could fail with two printouts that look
// the same.
void PrintTo(const Command& c, std::ostream* os) {
    *os << "{kind " << static_cast<int>(c.kind) << " seconds ";
    // This asks whether a time is set, not whether it is nonzero: `wait 0` prints 0, while a
    // command without a time prints none. The two are different results, so the output has to keep
    // them apart.
    if (c.seconds)
        *os << *c.seconds;
    else
        *os << "none";
    *os << " count " << c.count << " seed " << c.seed << " at ";
    PrintTo(c.at, os);
    *os << " to ";
    PrintTo(c.to, os);
    *os << " object '" << c.object << "' under '" << c.underTag << "' avoid '" << c.avoidTag
        << "' file '" << c.file << "' condition ";
    // Only some commands carry a condition. `follow ... until` has one, while `follow ... for 4`
    // ends by time and prints none here, so the optional must be tested before it is dereferenced.
    if (c.condition)
        PrintTo(*c.condition, os);
    else
        *os << "none";
    *os << '}';
}

namespace {

using K = Command::Kind;
using CK = Condition::Kind;
using Op = Condition::Compare;

// Builds a position given as plain coordinates. The object name stays at its default, which is
// what marks the result as a world point and not an offset from an object.
Position world(double x, double y) {
    return {.x = x, .y = y};
}
// Builds a position relative to a named object. With the default offsets, `tap Start` is expected
// to give the object with offset 0,0, while `tap Bolt+0.25,-1` gives Bolt with dx 0.25 and dy -1.
Position object(std::string name, double dx = 0, double dy = 0) {
    // Designated initializers must follow the order in which the members are declared, so
    // reordering object, x and y in Position would stop this from compiling.
    return {.object = std::move(name), .x = dx, .y = dy};
}

// One script line and the Command it must parse to. Members a row doesn't name keep their defaults
// and are still part of the expected value, so a row also states what the parser must leave alone.
// A changed default in Command or Condition can therefore fail rows that never mention it.
struct GoodLine {
    const char* line;
    Command expected;
};

// GoogleTest prints the parameter of a failed case. Without this overload it would fall back to
// dumping the bytes of the struct; with it, the report shows the script line. It can sit in the
// unnamed namespace because GoodLine is declared there too.
void PrintTo(const GoodLine& g, std::ostream* os) {
    *os << '"' << g.line << '"';
}

class ScriptGoodLine : public testing::TestWithParam<GoodLine> {};

// The body is shared by both instantiations below, Commands and Conditions, so a new good line
// needs just a row in one of them.
TEST_P(ScriptGoodLine, ParsesToCommand) {
    ParseResult result = parseScript(GetParam().line, "walk.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    // This has to be an ASSERT: with an EXPECT the test would go on to index an empty list when a
    // line gives no command.
    ASSERT_EQ(result.commands.size(), 1u);
    Command actual = result.commands[0];
    // The rows don't state a line number or source text, so both are put back to what an untouched
    // Command holds before the comparison. KeepsLineNumbersAndTextAcrossCommentsAndCrLf checks the
    // real values.
    actual.line = 0;
    actual.text.clear();
    EXPECT_EQ(actual, GetParam().expected);
}

// The rows fix the defaults as well as the syntax: `drag` without `in` takes 0.5 s, `move` without
// `in` takes 0 s, `finger` alone means 0, and `follow ... until` gives up after 30 s. In `until
// state toolsCount 10 12` the 10 is the value to wait for and the 12 the limit. Quoting turns
// "3,4" into an object name. The last seed is the largest value 64 unsigned bits hold, and 1000000
// is the longest time accepted. Cases are named by their index, so a row added in the middle
// renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptGoodLine,
    testing::Values(
        GoodLine{"wait 1.5", {.kind = K::Wait, .seconds = 1.5}},
        GoodLine{"wait .25", {.kind = K::Wait, .seconds = 0.25}},
        GoodLine{"wait 1000000", {.kind = K::Wait, .seconds = 1000000.0}},
        GoodLine{"  \twait 0   ", {.kind = K::Wait, .seconds = 0.0}},
        GoodLine{"frames 3", {.kind = K::Frames, .count = 3}},
        GoodLine{"tap 1,-2.5", {.kind = K::Tap, .at = world(1, -2.5)}},
        GoodLine{"tap Start", {.kind = K::Tap, .at = object("Start")}},
        GoodLine{"tap Bolt+0.25,-1", {.kind = K::Tap, .at = object("Bolt", 0.25, -1)}},
        GoodLine{"tap \"Final Scene\"+-0.5,1",
                 {.kind = K::Tap, .at = object("Final Scene", -0.5, 1)}},
        GoodLine{"tap \"3,4\"", {.kind = K::Tap, .at = object("3,4")}},
        GoodLine{"hold Lever 2", {.kind = K::Hold, .seconds = 2.0, .at = object("Lever")}},
        GoodLine{"drag Part to 3,4",
                 {.kind = K::Drag, .seconds = 0.5, .at = object("Part"), .to = world(3, 4)}},
        GoodLine{"drag 0,0 to \"Box B\" in 1.25",
                 {.kind = K::Drag, .seconds = 1.25, .at = world(0, 0), .to = object("Box B")}},
        GoodLine{"down Wheel", {.kind = K::Down, .at = object("Wheel")}},
        GoodLine{"move 2,3", {.kind = K::Move, .seconds = 0.0, .at = world(2, 3)}},
        GoodLine{"move Wheel+1,0 in 0.3",
                 {.kind = K::Move, .seconds = 0.3, .at = object("Wheel", 1, 0)}},
        GoodLine{"up", {.kind = K::Up}},
        GoodLine{"follow Basket under Falling until scene Sceene-2",
                 {.kind = K::Follow,
                  .seconds = 30.0,
                  .object = "Basket",
                  .underTag = "Falling",
                  .condition = Condition{.kind = CK::Scene, .name = "Sceene-2"}}},
        GoodLine{"follow Basket under Falling avoid \"Bad Bolt\" until state toolsCount 10 12",
                 {.kind = K::Follow,
                  .seconds = 12.0,
                  .object = "Basket",
                  .underTag = "Falling",
                  .avoidTag = "Bad Bolt",
                  .condition = Condition{.kind = CK::State, .name = "toolsCount", .value = "10"}}},
        GoodLine{"follow Basket under Falling for 4",
                 {.kind = K::Follow, .seconds = 4.0, .object = "Basket", .underTag = "Falling"}},
        GoodLine{"touch", {.kind = K::Touch}}, GoodLine{"mouse", {.kind = K::Mouse}},
        GoodLine{"finger", {.kind = K::Finger, .count = 0}},
        GoodLine{"finger 1", {.kind = K::Finger, .count = 1}}, GoodLine{"back", {.kind = K::Back}},
        GoodLine{"back 0.5", {.kind = K::Back, .seconds = 0.5}},
        GoodLine{"screenshot \"end shot.png\"", {.kind = K::Screenshot, .file = "end shot.png"}},
        GoodLine{"screenshot shots/a.png # after the crash",
                 {.kind = K::Screenshot, .file = "shots/a.png"}},
        GoodLine{"seed 0", {.kind = K::Seed, .seed = 0}},
        GoodLine{"seed 18446744073709551615", {.kind = K::Seed, .seed = 18446744073709551615ull}}));

// `wait-for` takes an optional limit last and defaults to 30 s; `expect` has no time at all. Log
// text is the odd one: unquoted, it runs to the end of the line or to a comment, so `wait-for log
// Saved 5` looks for "Saved 5" with the default limit, while `wait-for log "Saved game" 5` looks
// for "Saved game" for 5 s. For a position, the number straight after the point is the tolerance
// under `expect`, and a number after `local` is the limit under `wait-for`. State values stay
// text, so 12 is expected as "12".
INSTANTIATE_TEST_SUITE_P(
    Conditions, ScriptGoodLine,
    testing::Values(
        GoodLine{"wait-for scene \"Final Scene\"",
                 {.kind = K::WaitFor,
                  .seconds = 30.0,
                  .condition = Condition{.kind = CK::Scene, .name = "Final Scene"}}},
        GoodLine{
            "wait-for next-scene 2",
            {.kind = K::WaitFor, .seconds = 2.0, .condition = Condition{.kind = CK::NextScene}}},
        GoodLine{"wait-for still Bike 5",
                 {.kind = K::WaitFor,
                  .seconds = 5.0,
                  .condition = Condition{.kind = CK::Still, .name = "Bike"}}},
        GoodLine{"expect log Bike painted red  # trailing comment",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::Log, .text = "Bike painted red"}}},
        GoodLine{
            "expect log said \"hi\" 5",
            {.kind = K::Expect, .condition = Condition{.kind = CK::Log, .text = "said \"hi\" 5"}}},
        GoodLine{"expect no-log \"# not a comment\"",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::NoLog, .text = "# not a comment"}}},
        GoodLine{"wait-for log \"Saved game\" 5",
                 {.kind = K::WaitFor,
                  .seconds = 5.0,
                  .condition = Condition{.kind = CK::Log, .text = "Saved game"}}},
        GoodLine{"wait-for log Saved 5",
                 {.kind = K::WaitFor,
                  .seconds = 30.0,
                  .condition = Condition{.kind = CK::Log, .text = "Saved 5"}}},
        GoodLine{"expect event gate action=shown guards=\"rate us\" a=12",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::Event,
                                         .name = "gate",
                                         .fields = {{"action", "shown"},
                                                    {"guards", "rate us"},
                                                    {"a", "12"}}}}},
        // A value runs to the end of its token, '=' and all; a token without '=' is the limit.
        GoodLine{"wait-for event url url=market://details?id=a=b 2",
                 {.kind = K::WaitFor,
                  .seconds = 2.0,
                  .condition = Condition{.kind = CK::Event,
                                         .name = "url",
                                         .fields = {{"url", "market://details?id=a=b"}}}}},
        GoodLine{"expect no-event url",
                 {.kind = K::Expect, .condition = Condition{.kind = CK::NoEvent, .name = "url"}}},
        GoodLine{"expect no-event gate typed=",
                 {.kind = K::Expect,
                  .condition =
                      Condition{.kind = CK::NoEvent, .name = "gate", .fields = {{"typed", ""}}}}},
        GoodLine{"expect state toolsCount 12",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::State, .name = "toolsCount", .value = "12"}}},
        GoodLine{"expect state S10Bikewashing.count 3",
                 {.kind = K::Expect,
                  .condition =
                      Condition{.kind = CK::State, .name = "S10Bikewashing.count", .value = "3"}}},
        GoodLine{"expect state Rect1 \"\"",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::State, .name = "Rect1", .value = ""}}},
        GoodLine{"expect active Door false",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::Active, .name = "Door", .expected = false}}},
        GoodLine{"expect shown \"Red Lamp\" true",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::Shown, .name = "Red Lamp", .expected = true}}},
        GoodLine{"expect alpha Fade <= 0.5",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::Alpha,
                                         .name = "Fade",
                                         .compare = Op::LessEqual,
                                         .alpha = 0.5}}},
        GoodLine{
            "expect alpha Fade > 0",
            {.kind = K::Expect,
             .condition =
                 Condition{.kind = CK::Alpha, .name = "Fade", .compare = Op::Greater, .alpha = 0}}},
        GoodLine{"expect enabled Button BoxCollider2D false",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::Enabled,
                                         .name = "Button",
                                         .component = "BoxCollider2D",
                                         .expected = false}}},
        GoodLine{"expect position Bike 1,2",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::Position, .name = "Bike", .x = 1, .y = 2}}},
        GoodLine{"expect position Bike 1,2 0.5 local",
                 {.kind = K::Expect,
                  .condition = Condition{.kind = CK::Position,
                                         .name = "Bike",
                                         .x = 1,
                                         .y = 2,
                                         .tolerance = 0.5,
                                         .local = true}}},
        GoodLine{"wait-for position Bike -1,2 local 3",
                 {.kind = K::WaitFor,
                  .seconds = 3.0,
                  .condition = Condition{
                      .kind = CK::Position, .name = "Bike", .x = -1, .y = 2, .local = true}}}));

// One line the parser must refuse and the error it must give. The message leaves out the file and
// line prefix, which the test adds, since the prefix is the same for each row.
struct BadLine {
    const char* line;
    const char* message;
};

void PrintTo(const BadLine& b, std::ostream* os) {
    *os << '"' << b.line << '"';
}

class ScriptBadLine : public testing::TestWithParam<BadLine> {};

// The bad line comes after a command, a comment and a blank line, so the number counts them all.
TEST_P(ScriptBadLine, NamesFileAndLine) {
    // The script's lines are then: 1 `wait 1`, 2 the comment, 3 blank, 4 the bad line, 5 `wait 2`.
    // A row's text must not contain a newline, though the bad line would still be reported as 4
    // only if its first line were the faulty one.
    std::string script = std::string("wait 1\n# set up\n\n") + GetParam().line + "\nwait 2\n";
    ParseResult result = parseScript(script, "walk.txt");
    EXPECT_FALSE(result.ok());
    // The whole string is compared, not a part of it, so rewording an error in the parser means
    // changing its rows here too.
    EXPECT_EQ(result.error, std::string("walk.txt:4: ") + GetParam().message);
    // The number is also handed back on its own, so a caller can point at the line without taking
    // the message apart.
    EXPECT_EQ(result.errorLine, 4);
    // The `wait 1` before the bad line is valid, yet it must not come back: a failed parse gives
    // no commands, so half a script can't be run by mistake.
    EXPECT_TRUE(result.commands.empty());
}

// Messages end in "got ..." when a wrong word is there and stop short when the line just ends:
// compare `wait x` with `wait`. Numbers are plain decimals, so nan, inf, 1e3 and `1.` are refused
// although `.25` is a good row. A value can also have the right form and still fail: -1 is below
// the range, 1000000.5 above it, and 18446744073709551616 is one more than 64 bits hold. State
// names are checked for form first, as with 3x, and then against known fields, as with Nope.Field.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLine,
    testing::Values(
        BadLine{"tapp 1,2", "unknown command 'tapp'"},
        BadLine{"\"tap\" 1,2", "unknown command '\"tap\"'"},
        BadLine{"Wait 1", "unknown command 'Wait'"},
        BadLine{"wait x", "expected a number after 'wait', got 'x'"},
        BadLine{"wait", "expected a number after 'wait'"},
        BadLine{"wait -1", "expected a number of 0 or more after 'wait', got '-1'"},
        BadLine{"wait nan", "expected a number after 'wait', got 'nan'"},
        BadLine{"wait inf", "expected a number after 'wait', got 'inf'"},
        BadLine{"wait 1e3", "expected a number after 'wait', got '1e3'"},
        BadLine{"wait 1.", "expected a number after 'wait', got '1.'"},
        BadLine{"wait 1 2", "unexpected extra argument '2'"},
        BadLine{"frames 1.5", "expected a whole number of frames after 'frames', got '1.5'"},
        BadLine{"frames -2", "expected a whole number of frames after 'frames', got '-2'"},
        BadLine{"frames 99999999999",
                "expected a whole number of frames after 'frames', got '99999999999'"},
        BadLine{"tap \"Final Scene", "unterminated quote"},
        BadLine{"tap Final Scene", "unexpected extra argument 'Scene'"},
        BadLine{"tap", "expected a position (x,y, NAME or NAME+dx,dy) after 'tap'"},
        BadLine{"tap 1,", "expected a position (x,y, NAME or NAME+dx,dy) after 'tap', got '1,'"},
        BadLine{"tap +1,2", "expected an object name before '+' in '+1,2'"},
        BadLine{"tap Bolt+x", "expected an offset dx,dy after '+' in 'Bolt+x'"},
        BadLine{"tap Bolt+1,2,3", "expected an offset dx,dy after '+' in 'Bolt+1,2,3'"},
        BadLine{"tap \"A B\"x", "unexpected 'x' after the closing quote"},
        BadLine{"tap \"\"", "empty name \"\""},
        BadLine{"tap ab\"c d\"", "unexpected quote in 'ab\"c d\"' (quote whole names)"},
        BadLine{"hold Lever", "expected a time in seconds after 'Lever'"},
        BadLine{"drag A B", "expected 'to' after 'A', got 'B'"},
        BadLine{"drag A to B in", "expected a time in seconds after 'in'"},
        BadLine{"drag A to B 2", "unexpected extra argument '2'"},
        BadLine{"up now", "unexpected extra argument 'now'"},
        BadLine{"follow Basket under Falling", "expected 'until' or 'for' after 'Falling'"},
        BadLine{"follow Basket Falling for 2", "expected 'under' after 'Basket', got 'Falling'"},
        BadLine{"follow Basket under Falling until", "expected a condition after 'until'"},
        BadLine{"finger 12", "expected a finger from 0 to 9 after 'finger', got '12'"},
        BadLine{"back -1", "expected a time in seconds of 0 or more after 'back', got '-1'"},
        BadLine{"expect", "expected a condition after 'expect'"},
        BadLine{"expect scen A", "unknown condition 'scen'"},
        BadLine{"expect active Door maybe", "expected true or false after 'Door', got 'maybe'"},
        BadLine{"expect alpha Fade == 1", "expected one of < <= = >= > after 'Fade', got '=='"},
        BadLine{"expect log", "expected the text to look for after 'log'"},
        BadLine{"expect event", "expected a kind of trace event after 'event'"},
        BadLine{"expect event gate =shown", "expected FIELD=VALUE, got '=shown'"},
        BadLine{"expect event gate a=b\"c\"",
                "unexpected quote in 'a=b\"c\"' (quote whole values)"},
        BadLine{"expect event gate a=\"b\"c",
                "expected a value in one pair of quotes in 'a=\"b\"c'"},
        BadLine{"expect no-event url 5", "unexpected extra argument '5'"},
        BadLine{"seed", "expected a whole number from 0 to 18446744073709551615 after 'seed'"},
        BadLine{"seed -1",
                "expected a whole number from 0 to 18446744073709551615 after 'seed', got '-1'"},
        BadLine{"seed 18446744073709551616",
                "expected a whole number from 0 to 18446744073709551615 after 'seed', got "
                "'18446744073709551616'"},
        BadLine{"expect log \"Saved\" 5", "unexpected extra argument '5'"},
        BadLine{"wait-for scene A B", "expected a time limit after 'A', got 'B'"},
        BadLine{"wait-for next-scene A", "expected a time limit after 'next-scene', got 'A'"},
        BadLine{"expect next-scene", "next-scene is a scene to wait for: wait-for next-scene"},
        BadLine{"follow Basket under Falling until next-scene 5",
                "next-scene is a scene to wait for: wait-for next-scene"},
        BadLine{"expect position Bike Wheel", "expected a point x,y for the position of 'Bike'"},
        BadLine{"expect position Bike 1,2 -1",
                "expected a tolerance of 0 or more after '1,2', got '-1'"},
        BadLine{"expect state 3x 1", "expected a state field (field or Class.field), got '3x'"},
        BadLine{"expect state toolsCount", "expected a value after 'toolsCount'"},
        BadLine{"expect state Nope.Field 1", "unknown state field 'Nope.Field'"},
        BadLine{"wait-for state Coins 1", "unknown state field 'Coins'"},
        BadLine{"wait 35791395",
                "expected a number of at most 1000000 after 'wait', got '35791395'"},
        BadLine{"hold Lever 1000000.5",
                "expected a time in seconds of at most 1000000 after 'Lever', got '1000000.5'"},
        BadLine{"screenshot ../out.png",
                "screenshot file '../out.png' must stay inside the screenshots folder"},
        BadLine{"screenshot shots/../../out.png",
                "screenshot file 'shots/../../out.png' must stay inside the screenshots folder"},
        BadLine{"screenshot /tmp/out.png",
                "screenshot file '/tmp/out.png' must stay inside the screenshots folder"}));

// The script opens with a UTF-8 byte order mark and ends its lines with CRLF, as some Windows
// editors save text. Neither may end up in a command or shift the count.
TEST(Script, KeepsLineNumbersAndTextAcrossCommentsAndCrLf) {
    ParseResult result = parseScript(
        "\xEF\xBB\xBF# walk to the garage\r\n\r\ntap Start  # go\r\n  wait 2\r\n", "w.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.commands.size(), 2u);
    EXPECT_EQ(result.commands[0].line, 3);
    EXPECT_EQ(result.commands[0].text, "tap Start");
    EXPECT_EQ(result.commands[1].line, 4);
    EXPECT_EQ(result.commands[1].text, "wait 2");
}

// The game draws random numbers from its first frame on, so a seed set later would come late.
TEST(Script, SeedOnlyAsTheFirstCommand) {
    ParseResult first = parseScript("# the sum is 7 + 16\n\nseed 3\ntap RateUsBtn\n", "w.txt");
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.commands.front().kind, K::Seed);
    EXPECT_EQ(first.commands.front().line, 3);
    // A single command ahead of the seed is enough for the refusal, even one that doesn't touch
    // the game, and the error names the seed's own line, 2.
    ParseResult later = parseScript("wait 1\nseed 3\n", "w.txt");
    EXPECT_EQ(later.error,
              "w.txt:2: seed must be the script's first line: the game draws random numbers from "
              "its first frame on");
}

// A script of blank lines, spaces and comments is a success with an empty list, not an error. Code
// that takes the commands must therefore check for an empty list before it reads the first one.
TEST(Script, EmptyScriptHasNoCommands) {
    ParseResult result = parseScript("\n   \n# only notes\n", "empty.txt");
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.commands.empty());
}

// This looks at the form of a name, not at whether such a field exists: Coins passes here, while
// `wait-for state Coins 1` in the table above fails as an unknown field.
TEST(Script, StateFieldNames) {
    // The accepted forms are a bare field and Class.field, and a leading underscore is allowed.
    for (const char* good : {"Coins", "_x1", "Garage.count"})
        EXPECT_TRUE(isStateFieldName(good)) << good;
    // Each entry breaks one rule: 1x starts with a digit, a.b.c has a second dot, .x and x. lack
    // the part on one side of the dot, and the hyphen and the space are not name characters.
    for (const char* bad : {"", "1x", "a.b.c", ".x", "x.", "a-b", "a b"})
        EXPECT_FALSE(isStateFieldName(bad)) << bad;
}

}  // namespace
}  // namespace bw::runner
