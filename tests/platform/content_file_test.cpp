// Reading content files: where a bad file is wrong, and which paths stay inside their folder.
#include "platform/content_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bw {
namespace {

namespace fs = std::filesystem;

struct BadText {
    const char* name;
    std::string text;
    std::string message;  // all of it after "f.json: "
    friend void PrintTo(const BadText& b, std::ostream* os) { *os << b.name; }
};

class ParseJsonRefuses : public ::testing::TestWithParam<BadText> {};

TEST_P(ParseJsonRefuses, NamingTheLineAndColumn) {
    nlohmann::json out;
    EXPECT_EQ(parseJson(GetParam().text, "f.json", out), "f.json: " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseJsonRefuses,
    ::testing::Values(
        BadText{"syntax_error_on_the_second_line", "{\"a\": 1,\n \"b\" 2}",
                "not valid JSON at line 2, column 6: syntax error while parsing object separator - "
                "unexpected number literal; expected ':'"},
        BadText{"number_too_large_for_a_double", "[1,\n  -1e400]",
                "not valid JSON at line 2, column 3: number overflow parsing '-1e400'"},
        BadText{"cut_short", "{\"a\": [",
                "not valid JSON at line 1, column 8: syntax error while "
                "parsing value - unexpected end of input; expected '[', "
                "'{', or a literal"},
        BadText{"nested_past_the_limit", std::string(129, '[') + std::string(129, ']'),
                "nested deeper than 128 levels at line 1, column 129"},
        // The 129th level is the last bracket: those in the string, escaped quote and all, do
        // not count.
        BadText{"brackets_in_strings_do_not_count",
                "[\"" + std::string(200, '[') + "\\\"\", " + std::string(128, '[') + "]",
                "nested deeper than 128 levels at line 1, column 335"}),
    [](const ::testing::TestParamInfo<BadText>& p) { return std::string(p.param.name); });

TEST(ParseJson, TakesNestingUpToTheLimit) {
    nlohmann::json out;
    EXPECT_EQ(parseJson(std::string(128, '[') + std::string(128, ']'), "f.json", out), "");
}

class LiesInside : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/bikeworks-inside-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "shots" / "day");
        fs::create_directories(dir / "shots2");
        fs::create_directory_symlink(dir / "shots2", dir / "shots" / "out");
        fs::create_directory_symlink(dir / "shots" / "day", dir / "shots" / "today");
        std::ofstream(dir / "secret") << "x";
        fs::create_symlink(dir / "secret", dir / "shots" / "one.png");
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(LiesInside, FollowsLinksAndComparesWholeNames) {
    const fs::path shots = dir / "shots";
    struct Case {
        fs::path path;
        bool inside;
    } cases[] = {
        {shots / "a.png", true},                  // not made yet
        {shots / "day" / "new" / "a.png", true},  // nor its folder
        {shots / "today" / "a.png", true},        // a link that stays inside
        {shots / ".." / "a.png", false},
        {shots / "out" / "a.png", false},   // a link to a folder outside
        {shots / "one.png", false},         // a link to a file outside
        {dir / "shots2" / "a.png", false},  // a folder whose name only begins alike
        {shots, true},
    };
    for (const auto& c : cases) EXPECT_EQ(liesInside(c.path, shots), c.inside) << c.path;
}

}  // namespace
}  // namespace bw
