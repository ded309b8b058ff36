// The headless runner as a program: exit status and messages, on the small scene chain.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_binary.h"
#include "support/scene_list.h"

namespace {

using bw::test::ProgramRun;
using bw::test::runBikeworks;

const std::string kFixtures = std::string(BIKEWORKS_SOURCE_DIR) + "/tests/fixtures";
const std::string kChain = "--assets '" + bw::test::kChainFixture + "' ";

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(RunnerBinary, WalksTheChainByTapsInChainOrder) {
    ProgramRun r = runBikeworks(kChain + "--scene Sceene-1 --script '" + bw::test::kChainFixture +
                                "/walk.txt' --trace -");
    ASSERT_EQ(r.status, 0) << r.out;
    // Twice round the build's list from the first stage, then home to the menu.
    const std::vector<std::string> list = bw::test::buildScenes();
    size_t at = 0;
    for (int round = 0; round < 2; ++round)
        for (auto name = list.begin() + 1; name != list.end(); ++name) {
            std::string ev = std::string("\"ev\":\"scene\",\"frame\"");
            at = r.out.find(ev, at);
            ASSERT_NE(at, std::string::npos) << "missing load of " << *name;
            size_t end = r.out.find('\n', at);
            EXPECT_NE(r.out.substr(at, end - at).find("\"name\":\"" + *name + "\""),
                      std::string::npos)
                << r.out.substr(at, end - at);
            at = end;
        }
    EXPECT_NE(r.out.find("\"name\":\"" + list.front() + "\"", at), std::string::npos);
    // The bike assembling stage asks for the video ad before it loads the washing stage.
    EXPECT_EQ(countOf(r.out, "\"call\":\"videoReady\""), 2);
}

TEST(RunnerBinary, FailingExpectExitsOneNamingTheLine) {
    ProgramRun r = runBikeworks(kChain + "--scene Sceene-1 --script '" + kFixtures +
                                "/runner/failing_expect.txt'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("failing_expect.txt:4:"), std::string::npos) << r.out;
}

TEST(RunnerBinary, MalformedScriptExitsTwoNamingTheLine) {
    ProgramRun r = runBikeworks(kChain + "--script '" + kFixtures + "/runner/malformed.txt'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("malformed.txt:2:"), std::string::npos) << r.out;
}

TEST(RunnerBinary, TargetOutOfViewExitsOne) {
    ProgramRun r = runBikeworks(kChain + "--scene Sceene-1 --script '" + kFixtures +
                                "/runner/out_of_view.txt'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("out of view"), std::string::npos) << r.out;
}

TEST(RunnerBinary, BadSceneFileStopsTheLaunchWithItsPath) {
    ProgramRun r = runBikeworks("--assets '" + bw::test::kBadSceneFixture + "' --seconds 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(
        r.out.find("Sceene-4.json: objects[2] (nextBtn).components[0] (SpriteView).sortingOrder"),
        std::string::npos)
        << r.out;
}

TEST(RunnerBinary, VersionIsTheProjectsVersion) {
    ProgramRun r = runBikeworks("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "bikeworks " BIKEWORKS_VERSION "\n");
}

// The content folder each way of giving it leads to, as --verbose and the trace name it.
TEST(RunnerBinary, NamesTheContentFolderItChose) {
    const std::string source = BIKEWORKS_SOURCE_DIR "/assets";
    const std::string& chain = bw::test::kChainFixture;
    struct Case {
        const char* environment;  // nullptr: unset
        std::string args;
        std::string folder;
        std::string from;
    };
    for (const Case& c : {Case{nullptr, "", source, "the source tree of this build"},
                          Case{"", "", source, "the source tree of this build"},
                          Case{chain.c_str(), "", chain, "BIKEWORKS_ASSETS"},
                          Case{source.c_str(), kChain, chain, "--assets"}}) {
        if (c.environment)
            setenv("BIKEWORKS_ASSETS", c.environment, 1);
        else
            unsetenv("BIKEWORKS_ASSETS");
        ProgramRun r = runBikeworks(c.args + "--seconds 0 --verbose --trace -");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("bikeworks: content from " + c.folder + " (" + c.from + ")\n"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(R"("folder":")" + c.folder + R"(")"), std::string::npos) << r.out;
    }
    unsetenv("BIKEWORKS_ASSETS");
}

// A script in a file of its own, removed with the test.
class ScriptFile {
  public:
    explicit ScriptFile(const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("bikeworks_" + std::to_string(::getpid()) + "_" + std::to_string(next_++) +
                 ".txt")) {
        std::ofstream(path_) << text;
    }
    ~ScriptFile() { std::filesystem::remove(path_); }
    std::string arg() const { return "--script '" + path_.string() + "' "; }

  private:
    static inline int next_ = 0;
    std::filesystem::path path_;
};

// `event` finds a traced event by its fields and takes the trace up to it; `no-event` looks at
// what came after the last one found.
TEST(RunnerBinary, EventConditionsReadTheTraceSinceTheLastMatch) {
    struct Case {
        const char* script;
        int status;
        const char* message;  // in the output; empty for none
    };
    const Case cases[] = {
        {"expect event scene name=Sceene-1\n"
         "expect no-event scene\n"
         "tap nextBtn\n"
         "wait-for event scene name=Sceene-2 2\n"
         "expect no-event scene name=Sceene-2\n",
         0, ""},
        {"wait 0.1\nexpect event scene name=Sceene-2\n", 1,
         R"(:2: expect failed: no 'scene' name=Sceene-2 event traced; the last one: {"ev":"scene")"},
        {"expect event scene name=Sceene-1\nexpect event scene name=Sceene-1\n", 1,
         ":2: expect failed: no 'scene' name=Sceene-1 event traced"},
        {"wait 0.1\nexpect no-event scene name=Sceene-1\n", 1,
         R"(:2: expect failed: traced: {"ev":"scene","frame":1,"name":"Sceene-1")"},
        {"expect event scene frame=1 t=0.017\n", 0, ""},
    };
    for (const Case& c : cases) {
        ScriptFile script(c.script);
        ProgramRun r = runBikeworks(kChain + "--scene Sceene-1 " + script.arg());
        EXPECT_EQ(r.status, c.status) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
    }
}

// `wait-for next-scene` waits for the scene after the one playing when the wait begins, in the
// build's list; the showcase, last, has none.
TEST(RunnerBinary, NextSceneIsTheOneAfterInTheBuildsList) {
    struct Case {
        const char* scene;
        const char* script;
        int status;
        const char* message;  // in the output; empty for none
    };
    const Case cases[] = {
        {"Sceene-1", "tap nextBtn\nwait-for next-scene 2\nexpect scene Sceene-2\n", 0, ""},
        {"Sceene-1", "wait-for next-scene 0.1\n", 1,
         ":1: timed out after 0.1 s: the scene is 'Sceene-1' (the next one: 'Sceene-2')"},
        // Begun after the load, the wait is for the scene after that one.
        {"Sceene-1", "tap nextBtn\nwait 0.5\nwait-for next-scene 0.1\n", 1,
         ":3: timed out after 0.1 s: the scene is 'Sceene-2' (the next one: 'Sceene-5')"},
        {"'Final Scene'", "wait-for next-scene 1\n", 2,
         ":1: 'Final Scene' has no next scene in the build's list: wait-for scene NAME says which"},
    };
    for (const Case& c : cases) {
        ScriptFile script(c.script);
        ProgramRun r = runBikeworks(kChain + "--scene " + c.scene + " " + script.arg());
        EXPECT_EQ(r.status, c.status) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
    }
}

// A script's seed line plays the game as --seed does, from its first frame on: the falling
// items of the tool collecting stage come as they come with --seed, not as with the default.
TEST(RunnerBinary, SeedLineSeedsTheRunFromItsFirstFrame) {
    const std::string assets = "--assets '" BIKEWORKS_SOURCE_DIR "/assets' --scene Sceene-7 ";
    ScriptFile seeded("seed 5\nwait 4\n");
    ScriptFile plain("wait 4\n");
    ProgramRun bySeedLine = runBikeworks(assets + seeded.arg() + "--trace -", false);
    ProgramRun byOption = runBikeworks(assets + plain.arg() + "--seed 5 --trace -", false);
    ProgramRun byDefault = runBikeworks(assets + plain.arg() + "--trace -", false);
    ASSERT_EQ(bySeedLine.status, 0) << bySeedLine.tail();
    ASSERT_GT(countOf(bySeedLine.out, R"("ev":"create")"), 0) << "no item fell";
    EXPECT_EQ(bySeedLine.out, byOption.out);
    EXPECT_NE(bySeedLine.out, byDefault.out);

    // The same seed twice is one seed; two seeds for one run are refused.
    EXPECT_EQ(runBikeworks(assets + seeded.arg() + "--seed 5").status, 0);
    ProgramRun both = runBikeworks(assets + seeded.arg() + "--seed 4");
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.out.find("--seed 4: "), std::string::npos) << both.out;
    EXPECT_NE(both.out.find(":1 sets seed 5"), std::string::npos) << both.out;
}

TEST(RunnerBinary, BadArgumentsExitTwo) {
    EXPECT_EQ(runBikeworks(kChain + "--scene Nowhere").status, 2);
    EXPECT_EQ(runBikeworks("--fps 0").status, 2);
    EXPECT_EQ(runBikeworks(kChain + "--state NoSuchField=1").status, 2);
}

}  // namespace
