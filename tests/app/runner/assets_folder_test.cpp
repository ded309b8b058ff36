// Where the content folder is found: the command line, the environment, beside an installed
// program, and the source tree only for the program in its build folder.
#include "runner/assets_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace bw::runner {
namespace {

namespace fs = std::filesystem;

// An install root (usr/bin, usr/share/bikeworks), a build folder and a source tree, side by side.
class AssetsFolderTest : public testing::Test {
  protected:
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() / ("bikeworks-assets-" + std::to_string(getpid()));
        fs::remove_all(root);
        for (const char* folder :
             {"usr/bin", "usr/share/bikeworks", "build/src/app", "source/assets"})
            fs::create_directories(root / folder);
    }
    void TearDown() override { fs::remove_all(root); }

    AssetsPlaces places(const fs::path& program) const {
        return {.option = {},
                .environment = {},
                .program = program,
                .buildFolder = root / "build/src/app",
                .installed = "../share/bikeworks",
                .sourceTree = root / "source/assets"};
    }
};

TEST_F(AssetsFolderTest, TheCommandLineThenTheEnvironmentWin) {
    AssetsPlaces p = places(root / "usr/bin/bikeworks");
    p.option = "mine";
    p.environment = "theirs";
    EXPECT_EQ(findAssets(p).folder, "mine");
    EXPECT_EQ(findAssets(p).from, "--assets");
    p.option.clear();
    EXPECT_EQ(findAssets(p).folder, "theirs");
    EXPECT_EQ(findAssets(p).from, "BIKEWORKS_ASSETS");
}

TEST_F(AssetsFolderTest, AnInstalledProgramUsesTheContentBesideIt) {
    AssetsChoice c = findAssets(places(root / "usr/bin/bikeworks"));
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.folder, (root / "usr/share/bikeworks").string());
}

TEST_F(AssetsFolderTest, TheProgramInItsBuildFolderUsesTheSourceTree) {
    AssetsChoice c = findAssets(places(root / "build/src/app/bikeworks"));
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.folder, (root / "source/assets").string());
}

TEST_F(AssetsFolderTest, AnInstallWithoutItsContentSaysSoRatherThanUseTheSourceTree) {
    fs::remove_all(root / "usr/share/bikeworks");
    AssetsChoice c = findAssets(places(root / "usr/bin/bikeworks"));
    EXPECT_EQ(c.folder, "");
    EXPECT_EQ(c.error, "no content folder at " + (root / "usr/share/bikeworks").string() +
                           "; give --assets DIR or set BIKEWORKS_ASSETS");
    // A program copied out of its build folder is not the build's any more.
    fs::create_directories(root / "elsewhere");
    EXPECT_NE(findAssets(places(root / "elsewhere/bikeworks")).error, "");
}

TEST_F(AssetsFolderTest, AnUnknownProgramNeedsTheFolderGiven) {
    AssetsChoice c = findAssets(places({}));
    EXPECT_EQ(c.folder, "");
    EXPECT_NE(c.error.find("give --assets DIR"), std::string::npos) << c.error;
}

TEST(RunningProgram, IsThisTestProgram) {
    EXPECT_EQ(runningProgram().filename(), "bikeworks_tests");
}

}  // namespace
}  // namespace bw::runner
