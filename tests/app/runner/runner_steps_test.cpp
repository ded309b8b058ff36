// The runner played a frame at a time, as the web page plays it: never more than one frame a
// step, a pause right after each `screenshot` line, and the same outcome as a run in one go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_host.h"
#include "platform/scene.h"
#include "runner/runner.h"
#include "runner/script.h"
#include "support/scene_list.h"

namespace bw::runner {
namespace {

const std::string& kChain = test::kChainFixture;

class Shots : public ScreenshotWriter {
  public:
    explicit Shots(Engine& engine) : engine_(engine) {}
    std::string write(const std::string& path) override {
        taken.push_back({path.substr(path.rfind('/') + 1), engine_.frameCount()});
        return {};
    }
    std::vector<std::pair<std::string, int64_t>> taken;

  private:
    Engine& engine_;
};

struct Played {
    RunResult result;
    std::vector<int64_t> framesAfterEachStep;
};

Played playStepwise(Engine& engine, const std::string& script, Runner& runner) {
    auto parsed = parseScript(script, "steps.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    Played p;
    runner.start(parsed.commands, "steps.txt");
    while (runner.advance()) p.framesAfterEachStep.push_back(engine.frameCount());
    p.result = runner.result();
    return p;
}

TEST(RunnerSteps, EachStepRunsOneFrameAndAScreenshotPausesBeforeTheNext) {
    EngineHost engine;
    ASSERT_EQ(engine.loadContent(kChain), "");
    engine.requestScene("Sceene-1");
    Runner runner(engine);
    Shots shots(engine);
    runner.setScreenshots(testing::TempDir() + "/steps", &shots);
    Played p = playStepwise(
        engine, "wait 0.1\nscreenshot a.png\ntap nextBtn\nwait-for scene Sceene-2 2\n", runner);
    EXPECT_EQ(p.result.status, 0) << p.result.message;
    // The load, six frames of waiting, the screenshot's pause, then the tap's two frames.
    ASSERT_EQ(shots.taken.size(), 1u);
    EXPECT_EQ(shots.taken[0], (std::pair<std::string, int64_t>{"a.png", 7}));
    ASSERT_GE(p.framesAfterEachStep.size(), 10u);
    const std::vector<int64_t> head(p.framesAfterEachStep.begin(),
                                    p.framesAfterEachStep.begin() + 10);
    EXPECT_EQ(head, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 7, 8, 9}));
    for (size_t i = 1; i < p.framesAfterEachStep.size(); ++i)
        EXPECT_LE(p.framesAfterEachStep[i] - p.framesAfterEachStep[i - 1], 1) << "step " << i;
    EXPECT_EQ(engine.scene()->name(), "Sceene-2");
}

TEST(RunnerSteps, AFailedCheckEndsTheStepsWithItsStatusAndLine) {
    EngineHost engine;
    ASSERT_EQ(engine.loadContent(kChain), "");
    engine.requestScene("Sceene-1");
    Runner runner(engine);
    Played p = playStepwise(engine, "wait 0.05\nexpect scene Sceene-2\nwait 1\n", runner);
    EXPECT_EQ(p.result.status, 1);
    EXPECT_NE(p.result.message.find("steps.txt:2: expect failed"), std::string::npos)
        << p.result.message;
    EXPECT_EQ(engine.frameCount(), 4) << "nothing runs after the failed line";
    EXPECT_FALSE(runner.advance());
}

}  // namespace
}  // namespace bw::runner
