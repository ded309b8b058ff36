// Every stage keeps to its own folder: its controller named after the folder, and no file that
// reaches into another stage's (what stages share lives in core/stage_kit).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace bw::test {
namespace {

namespace fs = std::filesystem;

const fs::path kStages = fs::path(BIKEWORKS_SOURCE_DIR) / "src" / "stages";

TEST(StageLayout, EachStageHasItsControllerNamedAfterItsFolder) {
    int stages = 0;
    for (const auto& dir : fs::directory_iterator(kStages)) {
        if (!dir.is_directory()) continue;
        ++stages;
        const std::string stage = dir.path().filename().string();
        for (const char* ext : {".h", ".cpp"})
            EXPECT_TRUE(fs::exists(dir.path() / (stage + ext))) << stage << "/" << stage << ext;
    }
    EXPECT_GE(stages, 9);
}

TEST(StageLayout, NoStageIncludesAnotherStagesFiles) {
    const std::regex include(R"re(^\s*#\s*include\s*"stages/([^/"]+)/)re");
    for (const auto& entry : fs::recursive_directory_iterator(kStages)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), kStages);
        const std::string stage = rel.begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, m, include)) {
                EXPECT_EQ(m[1].str(), stage) << rel.string() << ":" << n << ": " << line;
            }
        }
    }
}

}  // namespace
}  // namespace bw::test
