// Real scenes drawn by the tests: walkthroughs of the scenes with the most effects (the molten
// metal's bursts and pour, the presses' sparkles, the showcase's turning wheels) played with
// --screenshots. Every picture the script asks for is written, and none shows the placeholder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "desktop/png_io.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;
const std::string kAssets = std::string(BIKEWORKS_SOURCE_DIR) + "/assets";

// The files a script's `screenshot` lines name.
std::vector<std::string> screenshotsOf(const std::string& script) {
    // A script that cannot be opened reads as having no lines, so the list comes back empty and
    // the caller's check for at least one picture fails.
    std::ifstream in(script);
    std::vector<std::string> files;
    // Group 1 holds a quoted name, which may contain spaces, and group 2 a bare one that ends at
    // the first space: `screenshot "a b.png"` gives a b.png.
    const std::regex line(R"re(^\s*screenshot\s+(?:"([^"]+)"|(\S+)))re");
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) files.push_back(m[1].matched ? m[1] : m[2]);
    }
    return files;
}

class WalkthroughScreenshots : public testing::TestWithParam<std::string> {};

TEST_P(WalkthroughScreenshots, AreWrittenWithNoPlaceholder) {
    const std::string scene = GetParam();
    const std::string script = kAssets + "/walkthroughs/" + scene + ".txt";
    std::vector<std::string> expected = screenshotsOf(script);
    ASSERT_FALSE(expected.empty()) << script << " takes no screenshot";

    fs::path dir = fs::temp_directory_path() / ("bw_shots_" + std::to_string(getpid()));
    // Leftovers go first, so that an old picture cannot pass for one this run failed to write.
    fs::remove_all(dir);
    bw::test::ProgramRun run =
        bw::test::runBikeworks("--assets '" + kAssets + "' --scene '" + scene + "' --script '" +
                               script + "' --screenshots '" + dir.string() + "' --trace -");
    ASSERT_EQ(run.status, 0) << run.tail();
    // The trace goes to the program's output, which is why error events can be searched for there.
    // The excerpt is built only when the check fails, so `substr` is not called with npos.
    EXPECT_EQ(run.out.find("\"ev\":\"error\""), std::string::npos)
        << run.out.substr(run.out.find("\"ev\":\"error\""), 300);

    for (const std::string& name : expected) {
        bw::desktop::Image image;
        // A missing or unreadable picture ends the test here, which also leaves the folder in
        // place for a look.
        ASSERT_EQ(bw::desktop::readPng((dir / name).string(), image), "") << name;
        EXPECT_EQ(image.width, 1280) << name;
        EXPECT_EQ(image.height, 720) << name;
        int magenta = 0;
        // The mask drops the top byte, so magenta counts whatever its alpha.
        for (uint32_t p : image.pixels) magenta += (p & 0xffffff) == 0xff00ff;
        EXPECT_EQ(magenta, 0) << name << " shows the placeholder of a sprite that failed";
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WalkthroughScreenshots,
                         testing::Values("Sceene-1", "Sceene-2", "Final Scene"),
                         [](const testing::TestParamInfo<std::string>& param) {
                             // Test names may hold only letters, digits and underscores: "Final
                             // Scene" becomes Final_Scene.
                             std::string name = param.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
