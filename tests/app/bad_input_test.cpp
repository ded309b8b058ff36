// Bad input given to the program: content files, scripts and options that must stop it with a
// message naming the file and the place, never crash it or damage a file. Each case spoils a copy
// of the small scene chain in a folder of its own and runs the real program on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"
#include "support/scene_list.h"

namespace {

namespace fs = std::filesystem;
using bw::test::ProgramRun;

// Runs the real program on a spoilt copy of the chain fixture and checks its exit status, its
// message and, for some rows, the files it leaves. Content makes the copy when constructed and
// deletes the whole folder when destroyed, so a case cannot touch the fixture or another case.
// Each row of kBadInputs gives the spoiling function, the arguments and the expected outcome, and
// the one test body carries it out: copy, spoil, fill in {dir}, run, compare, look at the files.
// Many rows rely on exact text, indexes and line numbers of the fixture, so a change there can
// mean changing rows here.
class Content {
  public:
    Content() {
        // mkdtemp writes the unique ending over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/bikeworks-bad-input-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        root_ = tmpl;
        // Comes after root_ is set, because content() is built from it. The target does not exist
        // yet and the copy creates it.
        fs::copy(bw::test::kChainFixture, content(), fs::copy_options::recursive);
    }
    // Links that a case has made are removed as links; what they point to is not followed.
    ~Content() { fs::remove_all(root_); }
    // A second object with the same root_ would delete the folder while the first still uses it.
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // The temp folder; the content copy is its `content/`.
    const fs::path& root() const { return root_; }
    fs::path content() const { return root_ / "content"; }
    // Paths are relative to the temp folder, so files of the copy need the "content/" prefix. An
    // absolute path would replace root_ altogether.
    fs::path at(const std::string& rel) const { return root_ / rel; }

    void write(const std::string& rel, const std::string& text) const {
        fs::create_directories(at(rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the program starts. An existing file is replaced whole.
        std::ofstream(at(rel), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so a check that looks for text in it
    // fails.
    std::string read(const std::string& rel) const {
        std::ifstream in(at(rel), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the first `from` in a file.
    void edit(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = read(rel);
        size_t at = text.find(from);
        // Text that is not there means the fixture has changed. Going on would run the program on
        // unspoilt content, so the whole test run stops.
        if (at == std::string::npos) std::abort();
        write(rel, text.replace(at, from.size(), to));
    }

  private:
    fs::path root_;
};

// A scene whose objects nest `depth` levels of children.
std::string nestedScene(int depth) {
    // Depth 1 gives an object "a" with one child "z". Each level adds two levels of JSON, an
    // object and an array, so depth 40 makes 2 + 80 + 1 = 83: under the parser's limit of 128,
    // which lets the limit of 32 nested objects answer. Depth 20000 meets the parser's limit
    // first.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "a", "children": [)";
    text += R"({"name": "z"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The chain's build.json has a scene a line between "scenes": [ and ], and a closing brace.
const std::string kChainBuildLastLine =
    std::to_string(bw::test::buildScenes(bw::test::kChainFixture).size() + 4);

// The chain's scene list as a build.json entry, for a build.json written whole.
std::string buildScenesEntry() {
    return "\"scenes\": " + nlohmann::json(bw::test::buildScenes(bw::test::kChainFixture)).dump();
}

enum class Mode {
    Headless,
    Drawing,  // headless with --screenshots: needs the desktop front end built
    Desktop,  // without --headless: the check comes before any window opens
};

struct BadInput {
    const char* name;
    // Null where the arguments alone are at fault and the copy stays as it is.
    std::function<void(const Content&)> make;  // spoils the content copy, writes scripts
    // The program's arguments, after `--assets <copy>` unless they name the content folder;
    // {dir} stands for the temp folder.
    std::string args;
    int status;
    // May hold {dir} as well; it is expanded before the search.
    std::string message;  // a part of what the program prints
    // What must hold afterwards (an input left whole, nothing written outside a folder).
    std::function<void(const Content&)> after = nullptr;
    Mode mode = Mode::Headless;
    // Lets GoogleTest print the row's name in place of the bytes of the struct.
    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }
};

std::string expand(std::string args, const Content& c) {
    // Searches from the start after each replacement, which ends because the temp folder's path
    // does not itself contain {dir}. The 5 is the length of "{dir}".
    for (size_t at; (at = args.find("{dir}")) != std::string::npos;)
        args.replace(at, 5, c.root().string());
    return args;
}

class ProgramRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(ProgramRefuses, WithTheFileAndThePlace) {
    const BadInput& b = GetParam();
#ifndef BIKEWORKS_TESTS_DRAW
    // Without the desktop front end the Drawing and Desktop rows are skipped, before any folder is
    // made.
    if (b.mode != Mode::Headless) GTEST_SKIP() << "built without the desktop front end";
#endif
    // Lives to the end of the test body, so `after` can still read the files.
    Content c;
    if (b.make) b.make(c);
    std::string args = expand(b.args, c);
    // A row that names its own content folder keeps it; the others get the spoilt copy, quoted, in
    // front of their arguments.
    if (args.find("--assets") == std::string::npos)
        args = "--assets '" + c.content().string() + "' " + args;
    ProgramRun r =
        b.mode == Mode::Desktop ? bw::test::runDesktop(args) : bw::test::runBikeworks(args);
    EXPECT_EQ(r.status, b.status) << r.tail();
    EXPECT_NE(r.out.find(expand(b.message, c)), std::string::npos) << r.tail();
    // UBSan can report an error and let the program carry on to the expected status, so the output
    // is searched too.
    EXPECT_EQ(r.out.find("runtime error"), std::string::npos) << r.tail();  // UBSan
    EXPECT_EQ(r.out.find("AddressSanitizer"), std::string::npos) << r.tail();
    // The checks above do not stop the test, so the files are looked at even when the status or
    // message was wrong.
    if (b.after) b.after(c);
}

// Holds {dir} because the temp folder is not known when the table is built. It stands above
// kBadInputs, whose rows join it into their arguments while they are initialised.
const std::string kScript = "'{dir}/walk.txt'";
void script(const Content& c, const std::string& text) {
    c.write("walk.txt", text);
}

// Row names become test names: unique, with letters, digits and underscores only. The rows are
// built before main and read the fixture's scene list then.
const BadInput kBadInputs[] = {
    // Scene files.
    {"children_nested_20000_deep",
     [](const Content& c) { c.write("content/scenes/Sceene-1.json", nestedScene(20000)); },
     "--seconds 0.1", 2, "Sceene-1.json: nested deeper than 128 levels at line 1, column"},
    {"children_nested_40_deep",
     [](const Content& c) { c.write("content/scenes/Sceene-1.json", nestedScene(40)); },
     "--seconds 0.1", 2, "(a).children[0]: objects nested deeper than 32 levels"},
    {"number_too_large_for_a_double",
     [](const Content& c) { c.edit("content/scenes/Sceene-1.json", "4.5", "-1e400"); },
     "--seconds 0.1", 2, "Sceene-1.json: not valid JSON at line 27, column 9: number overflow"},
    {"rotation_too_large_for_a_float",
     [](const Content& c) {
         // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the JSON
         // parses and the refusal has to come from reading the setting.
         c.edit("content/scenes/Sceene-1.json", R"("name": "nextBtn",)",
                R"("name": "nextBtn", "rotation": 1e39,)");
     },
     "--seconds 0.1", 2, "Sceene-1.json: objects[2] (nextBtn).rotation: a number is out of range"},
    {"sprite_view_size_too_large",
     [](const Content& c) {
         c.edit("content/scenes/Sceene-1.json", R"("sprite": "button",)",
                R"("sprite": "button", "size": [1e39, 1],)");
     },
     "--seconds 0.1", 2,
     "Sceene-1.json: objects[2] (nextBtn).components[0] (SpriteView).size: a number is out of "
     "range"},
    {"int_setting_that_wraps",
     [](const Content& c) {
         // This is 2^64 - 1, a valid unsigned number in JSON that would turn into -1 if it were
         // simply cut down to an int.
         c.edit("content/scenes/Sceene-1.json", R"("sortingOrder": 10)",
                R"("sortingOrder": 18446744073709551615)");
     },
     "--seconds 0.1", 2,
     "Sceene-1.json: objects[2] (nextBtn).components[0] (SpriteView).sortingOrder: the number is "
     "out of range"},

    // Build settings.
    {"build_settings_not_json", [](const Content& c) { c.edit("content/build.json", "]", ""); },
     "--seconds 0.1", 2,
     "build.json: not valid JSON at line " + kChainBuildLastLine +
         ", column 1: syntax error while parsing array"},
    {"build_settings_number_too_large",
     [](const Content& c) {
         c.write("content/build.json",
                 "{" + buildScenesEntry() + ",\n" + R"("video": {"loadSeconds": 1e400}})");
     },
     "--seconds 0.1", 2, "build.json: not valid JSON at line 2, column 26: number overflow"},
    {"banner_position_in_the_wrong_case",
     [](const Content& c) {
         c.write("content/build.json",
                 "{" + buildScenesEntry() + R"(, "ads": {"BannerPosition": "bottom"}})");
     },
     "--seconds 0.1", 2, "build.json: ads.BannerPosition: 'bottom' is not one of Top, Bottom"},
    {"misspelt_package_setting",
     [](const Content& c) {
         c.write("content/build.json",
                 "{" + buildScenesEntry() + R"(, "ads": {"GooglePackge": "com.a.b"}})");
     },
     "--seconds 0.1", 2, "build.json: ads.GooglePackge: unknown setting of AdsManager"},
    {"parental_gate_not_a_flag",
     [](const Content& c) {
         c.write("content/build.json", "{" + buildScenesEntry() + R"(, "parentalGate": "no"})");
     },
     "--seconds 0.1", 2, "build.json: parentalGate: expected true or false"},
    {"scene_name_that_leaves_the_folder",
     [](const Content& c) {
         // The outside scene exists and is valid, and from content/scenes the name leads to it, so
         // the refusal cannot be put down to a missing file.
         c.write("outside.json", R"({"objects": []})");
         c.edit("content/build.json", R"("Sceene-1",)", R"("Sceene-1", "../../outside",)");
     },
     "--seconds 0.1", 2, "build.json: scenes[2]: '../../outside' is not a scene name"},
    {"scene_listed_twice",
     [](const Content& c) { c.edit("content/build.json", R"("Sceene-2",)", R"("Sceene-1",)"); },
     "--seconds 0.1", 2, "build.json: scenes[2]: 'Sceene-1' is listed twice"},
    {"scene_file_linked_from_outside",
     [](const Content& c) {
         // The link leads to a good copy of the scene, which leaves its place outside the folder
         // as the one thing wrong.
         c.write("outside.json", c.read("content/scenes/Sceene-2.json"));
         fs::remove(c.at("content/scenes/Sceene-2.json"));
         fs::create_symlink(c.at("outside.json"), c.at("content/scenes/Sceene-2.json"));
     },
     "--seconds 0.1", 2, "Sceene-2.json: lies outside {dir}/content/scenes"},
    {"bad_scene_name_given", nullptr, "--scene Nowhere", 2,
     "--scene: 'Nowhere' is not in the build's scene list: " +
         bw::test::listedInMessages(bw::test::buildScenes(bw::test::kChainFixture))},

    {"content_folder_name_too_long", nullptr,
     "--assets '{dir}/" + std::string(5000, 'a') + "' --seconds 0.1", 2,
     std::string(100, 'a') + ": no such content folder"},

    // Sprite catalogues.
    {"catalogue_not_json",
     [](const Content& c) { c.edit("content/sprites/test/catalogue.json", "\"size\"", "size"); },
     "--seconds 0.1", 2, "catalogue.json: not valid JSON at line 5, column 7"},
    {"sprite_size_too_large",
     [](const Content& c) { c.edit("content/sprites/test/catalogue.json", "1,", "1e39,"); },
     "--seconds 0.1", 2, "catalogue.json: sprites.button.size: a number is out of range"},
    {"sprite_file_absolute",
     [](const Content& c) {
         // The drawing exists at that absolute path, so it is the form of the path that is
         // refused.
         c.write("outside.svg", c.read("content/sprites/test/button.svg"));
         c.edit("content/sprites/test/catalogue.json", "\"button.svg\"",
                "\"" + c.at("outside.svg").string() + "\"");
     },
     "--seconds 0.1", 2,
     "catalogue.json: sprites.button.file: must be a path inside the sprite folder"},
    {"sprite_file_that_leaves_the_folder",
     [](const Content& c) {
         // Three steps up from content/sprites/test reach the temp folder, where the drawing does
         // exist.
         c.write("outside.svg", c.read("content/sprites/test/button.svg"));
         c.edit("content/sprites/test/catalogue.json", "\"button.svg\"",
                "\"../../../outside.svg\"");
     },
     "--seconds 0.1", 2,
     "catalogue.json: sprites.button.file: must be a path inside the sprite folder"},

    // The sound bank.
    {"sound_file_not_json",
     [](const Content& c) { c.write("content/sounds/test.json", "{\n  \"clips\": {\n}"); },
     "--seconds 0.1", 2, "test.json: not valid JSON at line 3, column 2"},
    {"sound_file_linked_from_outside",
     [](const Content& c) {
         c.write("outside.json", c.read("content/sounds/test.json"));
         fs::remove(c.at("content/sounds/test.json"));
         fs::create_symlink(c.at("outside.json"), c.at("content/sounds/test.json"));
     },
     "--seconds 0.1", 2, "sounds/test.json: lies outside {dir}/content/sounds"},
    {"sound_number_too_large",
     [](const Content& c) {
         // The text is a single line, and 1e400 begins at its column 40.
         c.write("content/sounds/test.json",
                 R"({"clips": {"pop": {"voices": [{"freq": 1e400, "duration": 0.1}]}}})");
     },
     "--seconds 0.1", 2, "test.json: not valid JSON at line 1, column 40: number overflow"},
    {"sound_clip_with_an_unknown_wave",
     [](const Content& c) {
         // The first clip is good, which shows that one bad clip stops the program and that the
         // message names the right one.
         c.write("content/sounds/test.json",
                 R"({"clips": {"pop": {"voices": [{"freq": 600, "duration": 0.1}]},
                    "hum": {"voices": [{"wave": "foo", "freq": 100, "duration": 0.1}]}}})");
     },
     "--seconds 0.1", 2, "test.json: clips.hum.voices[0].wave: unknown wave \"foo\""},
    {"sound_clip_with_an_unknown_wave_on_the_desktop",
     [](const Content& c) {
         c.write(
             "content/sounds/test.json",
             R"({"clips": {"hum": {"voices": [{"wave": "foo", "freq": 100, "duration": 0.1}]}}})");
     },
     "", 2, "test.json: clips.hum.voices[0].wave: unknown wave \"foo\"", nullptr, Mode::Desktop},

    // Scripts.
    {"wait_past_what_a_run_can_hold", [](const Content& c) { script(c, "wait 35791395\n"); },
     "--script " + kScript, 2,
     "walk.txt:1: expected a number of at most 1000000 after 'wait', got '35791395'"},
    {"expect_of_an_unknown_state_field",
     [](const Content& c) { script(c, "wait 0.1\nexpect state Nope.Field 1\n"); },
     "--script " + kScript, 2, "walk.txt:2: unknown state field 'Nope.Field'"},
    {"script_that_is_a_folder", [](const Content& c) { fs::create_directories(c.at("scripts")); },
     "--script '{dir}/scripts'", 2, "--script: {dir}/scripts: is a folder"},

    // Outputs.
    {"screenshots_folder_through_a_file",
     [](const Content& c) {
         // "file" is a plain file, so no folder can be made beneath it, and the message must name
         // that part of the path.
         c.write("file", "x");
         script(c, "wait 0.1\nscreenshot one.png\n");
     },
     "--script " + kScript + " --screenshots '{dir}/file/shots'", 2,
     "--screenshots: {dir}/file/shots cannot be made ({dir}/file is not a folder)", nullptr,
     Mode::Drawing},
    {"screenshot_through_a_link_out_of_its_folder",
     [](const Content& c) {
         fs::create_directories(c.at("shots"));
         fs::create_directories(c.at("elsewhere"));
         // The name out/one.png has no ".." in it; it leads out of the folder only once the link
         // is followed.
         fs::create_directory_symlink(c.at("elsewhere"), c.at("shots/out"));
         script(c, "wait 0.1\nscreenshot out/one.png\n");
     },
     "--script " + kScript + " --screenshots '{dir}/shots'", 2,
     "walk.txt:2: screenshot out/one.png would land outside the screenshots folder",
     [](const Content& c) { EXPECT_FALSE(fs::exists(c.at("elsewhere/one.png"))); }, Mode::Drawing},
    {"trace_to_a_full_device", nullptr, "--seconds 0.1 --trace /dev/full", 2,
     "/dev/full: the trace could not be written"},
    {"trace_over_the_script", [](const Content& c) { script(c, "wait 0.1\n"); },
     "--script " + kScript + " --trace " + kScript, 2,
     "--trace: {dir}/walk.txt is one of the inputs",
     [](const Content& c) { EXPECT_EQ(c.read("walk.txt"), "wait 0.1\n"); }},
    {"trace_over_the_build_settings", nullptr, "--seconds 0.1 --trace '{dir}/content/build.json'",
     2, "--trace: {dir}/content/build.json is one of the inputs",
     [](const Content& c) {
         // Opening the trace for writing would have emptied the file, so finding its old text
         // shows that the check came first.
         EXPECT_NE(c.read("content/build.json").find("Sceene-1"), std::string::npos);
     }},
    {"trace_over_a_scene_file", nullptr,
     "--seconds 0.1 --trace '{dir}/content/scenes/Final Scene.json'", 2, "is one of the inputs",
     [](const Content& c) {
         EXPECT_NE(c.read("content/scenes/Final Scene.json").find("objects"), std::string::npos);
     }},
    {"trace_over_a_sprite_drawing", nullptr,
     "--seconds 0.1 --trace '{dir}/content/sprites/test/button.svg'", 2, "is one of the inputs",
     [](const Content& c) {
         // The drawing is an input that the scene files name only indirectly, and it must keep its
         // text too.
         EXPECT_NE(c.read("content/sprites/test/button.svg").find("svg"), std::string::npos);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, ProgramRefuses, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
