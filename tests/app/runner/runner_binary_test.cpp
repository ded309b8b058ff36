// The headless runner as a program: exit status and messages, on the small scene chain.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/run_binary.h"

namespace {

using bw::test::runBikeworks;
using bw::test::ProgramRun;

const std::string kFixtures = std::string(BIKEWORKS_SOURCE_DIR) + "/tests/fixtures";
const std::string kChain = "--assets '" + kFixtures + "/chain' ";

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(RunnerBinary, WalksTheChainByTapsInChainOrder) {
    ProgramRun r = runBikeworks(kChain + "--scene Sceene-1 --script '" + kFixtures + "/chain/walk.txt' --trace -");
    ASSERT_EQ(r.status, 0) << r.out;
    const char* order[] = {"Sceene-1", "Sceene-2", "Sceene-5", "Sceene-4", "Sceene-7", "Sceene-3",
                           "Sceene-6", "Sceene-10", "Seeen-9", "Final Scene"};
    size_t at = 0;
    for (int round = 0; round < 2; ++round)
        for (const char* name : order) {
            std::string ev = std::string("\"ev\":\"scene\",\"frame\"");
            at = r.out.find(ev, at);
            ASSERT_NE(at, std::string::npos) << "missing load of " << name;
            size_t end = r.out.find('\n', at);
            EXPECT_NE(r.out.substr(at, end - at).find(std::string("\"name\":\"") + name + "\""), std::string::npos)
                << r.out.substr(at, end - at);
            at = end;
        }
    EXPECT_NE(r.out.find("\"name\":\"MainMenu\"", at), std::string::npos);
    // The bike assembling stage asks for the video ad before it loads the washing stage.
    EXPECT_EQ(countOf(r.out, "\"call\":\"videoReady\""), 2);
}

TEST(RunnerBinary, FailingExpectExitsOneNamingTheLine) {
    ProgramRun r = runBikeworks(kChain + "--scene Sceene-1 --script '" + kFixtures + "/runner/failing_expect.txt'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("failing_expect.txt:4:"), std::string::npos) << r.out;
}

TEST(RunnerBinary, MalformedScriptExitsTwoNamingTheLine) {
    ProgramRun r = runBikeworks(kChain + "--script '" + kFixtures + "/runner/malformed.txt'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("malformed.txt:2:"), std::string::npos) << r.out;
}

TEST(RunnerBinary, TargetOutOfViewExitsOne) {
    ProgramRun r = runBikeworks(kChain + "--scene Sceene-1 --script '" + kFixtures + "/runner/out_of_view.txt'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("out of view"), std::string::npos) << r.out;
}

TEST(RunnerBinary, BadSceneFileStopsTheLaunchWithItsPath) {
    ProgramRun r = runBikeworks("--assets '" + kFixtures + "/bad_scene' --seconds 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Sceene-4.json: objects[2] (nextBtn).components[0] (SpriteView).sortingOrder"),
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
    const std::string chain = kFixtures + "/chain";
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

TEST(RunnerBinary, BadArgumentsExitTwo) {
    EXPECT_EQ(runBikeworks(kChain + "--scene Nowhere").status, 2);
    EXPECT_EQ(runBikeworks("--fps 0").status, 2);
    EXPECT_EQ(runBikeworks(kChain + "--state NoSuchField=1").status, 2);
}

}  // namespace
