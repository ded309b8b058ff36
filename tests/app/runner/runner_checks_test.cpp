// The runner's checks: what a failed one says it found, and what the runner keeps of the trace
// for them (only what some check of its script reads).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine_host.h"
#include "runner/runner.h"
#include "runner/script.h"
#include "support/scene_list.h"

namespace bw::runner {
namespace {

const std::string& kChain = test::kChainFixture;

RunResult play(Runner& runner, const std::string& script) {
    auto parsed = parseScript(script, "checks.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return runner.run(parsed.commands, "checks.txt");
}

RunResult playMore(Runner& runner, const std::string& script) {
    auto parsed = parseScript(script, "checks.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return runner.resume(parsed.commands);
}

struct ChainEngine : testing::Test {
    void SetUp() override {
        ASSERT_EQ(engine.loadContent(kChain), "");
        engine.requestScene("Sceene-1");
    }
    EngineHost engine;
};

using RunnerChecks = ChainEngine;

// Sceene-1 of the chain: a camera, the stage's controller and nextBtn at (4.5, -2.2), a sprite
// and a tap button.
TEST_F(RunnerChecks, AFailedCheckSaysWhatItFoundInstead) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"expect scene Sceene-2",
         "checks.txt:2: expect failed: the scene is 'Sceene-1' (expect scene Sceene-2)"},
        {"expect log nothing-like-it", "expect failed: no line logged with 'nothing-like-it'"},
        {"expect active nextBtn false", "expect failed: active is true"},
        {"expect shown nextBtn false", "expect failed: shown is true"},
        {"expect alpha nextBtn < 0.5", "expect failed: alpha is 1"},
        {"expect enabled nextBtn TapButton false", "expect failed: TapButton enabled is true"},
        {"expect enabled nextBtn ParticleEmitter true", "expect failed: no ParticleEmitter on it"},
        {"expect position nextBtn 0,0", "expect failed: position is 4.5,-2.2"},
        {"expect active nobody true", "expect failed: no object 'nobody'"},
        {"expect event scene name=Sceene-2",
         R"(expect failed: no 'scene' name=Sceene-2 event traced; the last one: {"ev":"scene","frame":1,"name":"Sceene-1")"},
        {"expect no-event scene",
         R"(expect failed: traced: {"ev":"scene","frame":1,"name":"Sceene-1")"},
        {"wait-for scene Sceene-2 0.1",
         "checks.txt:2: timed out after 0.1 s: the scene is 'Sceene-1'"},
        {"wait-for alpha nextBtn < 0.5 0.1", "timed out after 0.1 s: alpha is 1"},
    };
    for (const Case& c : cases) {
        EngineHost e;
        e.useContentOf(engine);
        e.requestScene("Sceene-1");
        Runner runner(e);
        RunResult r = play(runner, std::string("wait 0.05\n") + c.line + "\n");
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.line << "\n" << r.message;
    }
}

TEST_F(RunnerChecks, OnlyTheKindsTheScriptChecksAreGathered) {
    Trace& trace = engine.trace();
    EXPECT_FALSE(trace.wants("log")) << "no stream and no listener";
    Runner runner(engine);
    EXPECT_FALSE(trace.wants("scene")) << "no script yet";
    ASSERT_EQ(play(runner, "expect event scene name=Sceene-1\nwait-for log x 0.05\n").status, 1);
    EXPECT_TRUE(trace.wants("scene"));
    EXPECT_TRUE(trace.wants("log"));
    EXPECT_TRUE(trace.wants("error")) << "log checks read error lines too";
    EXPECT_FALSE(trace.wants("send"));
    EXPECT_FALSE(trace.wants("sound"));
}

// A driver that gives the runner its lines one at a time: a kind is kept from the first line that
// checks it, and the kinds that earlier lines check stay kept.
TEST_F(RunnerChecks, ResumedLinesReadWhatCameAfterTheyWereGiven) {
    Runner runner(engine);
    ASSERT_EQ(play(runner, "wait 0.05\n").status, 0);
    RunResult before = playMore(runner, "expect event scene name=Sceene-1\n");
    EXPECT_EQ(before.status, 1) << "the load came before any line read scenes";
    ASSERT_EQ(playMore(runner, "tap nextBtn\n").status, 0);
    EXPECT_EQ(playMore(runner, "wait-for event scene name=Sceene-2 2\n").status, 0);
}

TEST_F(RunnerChecks, ARunnerGoneBeforeItsEngineHearsNothingMore) {
    {
        Runner runner(engine);
        ASSERT_EQ(play(runner, "wait-for log x 0.05\n").status, 1);
    }
    EXPECT_FALSE(engine.trace().wants("log"));
    engine.log().info("after the runner");  // reached a destroyed runner before
    engine.frame();
}

}  // namespace
}  // namespace bw::runner
