// The stage kit: the steps every stage takes by object name, the next button's entrance and the
// belt's gears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/stage_kit.h"
#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/particle_emitter.h"
#include "platform/sound_source.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

// The distance between two angles in degrees, the short way round.
float angleGap(float a, float b) {
    // Whole turns are folded away first, then a gap over 180 is measured the other way: for 350
    // and 10 the difference is 340, which gives 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// One step of the kit, what it needs on its object and whether it was taken.
struct Step {
    const char* name;
    const char* component;  // as the missing-component line names it
    // Puts the component on in a state where `taken` is still false, such as a disabled sprite for
    // ShowSprite, so the check can pass only through the step itself.
    std::function<void(GameObject&)> equip;
    std::function<void(Scene&, const std::string&)> take;
    std::function<bool(GameObject&)> taken;
};

// A new step of the kit is covered by adding a row here. The component text has to match the log
// word for word, because the test builds the expected line from it.
std::vector<Step> steps() {
    return {
        {"ShowSprite", "SpriteView", [](GameObject& o) { o.add<SpriteView>()->setEnabled(false); },
         [](Scene& s, const std::string& n) { ShowSprite(s, n, true); },
         [](GameObject& o) { return o.get<SpriteView>()->enabled(); }},
        {"SetSprite", "SpriteView", [](GameObject& o) { o.add<SpriteView>()->sprite = "box"; },
         [](Scene& s, const std::string& n) { SetSprite(s, n, "wide"); },
         [](GameObject& o) { return o.get<SpriteView>()->sprite == "wide"; }},
        {"EnableTapButton", "TapButton", [](GameObject& o) { o.add<TapButton>(); },
         [](Scene& s, const std::string& n) { EnableTapButton(s, n, false); },
         [](GameObject& o) { return !o.get<TapButton>()->enabled(); }},
        {"EnableAnimation", "Animation",
         [](GameObject& o) { o.add<Animation>()->setEnabled(false); },
         [](Scene& s, const std::string& n) { EnableAnimation(s, n, true); },
         [](GameObject& o) { return o.get<Animation>()->enabled(); }},
        {"PlaySound", "SoundSource", [](GameObject& o) { o.add<SoundSource>()->clip = "click_up"; },
         [](Scene& s, const std::string& n) { PlaySound(s, n); },
         [](GameObject& o) { return o.get<SoundSource>()->playing(); }},
        {"StopSound", "SoundSource",
         [](GameObject& o) {
             auto* sound = o.add<SoundSource>();
             sound->clip = "click_down";
             // Looping keeps the clip from running out during the frame between equipping and
             // taking the step; otherwise the source could fall silent without StopSound.
             sound->loop = true;
             sound->play();
         },
         [](Scene& s, const std::string& n) { StopSound(s, n); },
         [](GameObject& o) { return !o.get<SoundSource>()->playing(); }},
        {"PlayParticles", "ParticleEmitter",
         [](GameObject& o) { o.add<ParticleEmitter>()->rate = 10; },
         [](Scene& s, const std::string& n) { PlayParticles(s, n); },
         [](GameObject& o) { return o.get<ParticleEmitter>()->emitting(); }},
        {"StopParticles", "ParticleEmitter",
         [](GameObject& o) {
             auto* fx = o.add<ParticleEmitter>();
             fx->rate = 10;
             fx->play();
         },
         [](Scene& s, const std::string& n) { StopParticles(s, n); },
         [](GameObject& o) { return !o.get<ParticleEmitter>()->emitting(); }},
    };
}

// A scene's missing name is one error line, and the stage goes on: the trace of a faulty scene
// stays readable, and nothing else in the scene is touched.
TEST(StageKit, EachStepReachesItsObjectAndSkipsWithOneLineWithoutIt) {
    for (const Step& step : steps()) {
        SCOPED_TRACE(step.name);
        // A fresh world for each row, so neither log lines nor components carry over from the step
        // before.
        World w;
        GameObject& target = w.object("target");
        step.equip(target);
        // An object that exists but has no component, which tells the missing-component line apart
        // from the missing-object line.
        w.object("bare");
        w.finish();
        w.step();
        // Drops what set-up logged, so the lines compared below come from the step alone.
        w.forget();

        step.take(*w.scene, "target");
        EXPECT_TRUE(step.taken(target));
        EXPECT_TRUE(w.lines().empty());

        // The order of these two calls is the order of the lines expected below.
        step.take(*w.scene, "nowhere");
        step.take(*w.scene, "bare");
        EXPECT_EQ(w.lines(), (std::vector<std::string>{
                                 "no active object 'nowhere' in scene 'T'",
                                 std::string("object 'bare' has no ") + step.component}));
    }
}

struct Entrance {
    const char* name;
    // Handed to BringNextButtonIn as it is; fields a row leaves out, such as `time` and `pulse` in
    // the plain row, keep their defaults and are read back from here by the checks.
    NextButtonEntrance at;
};

TEST(StageKit, TheNextButtonBouncesInAfterItsDelayAndBeatsFromTheStart) {
    for (const Entrance& c :
         {Entrance{"plain", {.x = 3.55f, .y = -1.55f, .delay = 0.5f}},
          Entrance{
              "slow, elastic beat",
              {.x = 8.55f, .y = -2.44f, .delay = 1, .time = 1.5f, .pulse = Ease::InOutElastic}}}) {
        SCOPED_TRACE(c.name);
        World w;
        // Starts away from both rows' targets in x and y, so a button that did not move cannot
        // pass for one that arrived.
        GameObject& next = w.object("nextBtn", {12, -6, 0});
        w.finish();
        w.step();
        BringNextButtonIn(*w.scene, c.at);

        // A fifth of the first beat: where the beat's own curve has it.
        w.step(12);
        // 12 frames at 60 a second are 0.2 s, a fifth of a one-second beat that grows the scale by
        // 0.15. Both delays, 0.5 s and 1 s, are longer than that, so the position must still be
        // the starting one.
        EXPECT_NEAR(next.localScale().x, 1 + 0.15f * ease(c.at.pulse, 0.2f), 1e-3f);
        EXPECT_FLOAT_EQ(next.localScale().x, next.localScale().y);
        EXPECT_EQ(next.position(), (Vec3{12, -6, 0})) << "it waits out its delay";

        // Goes on to one frame past the end of the move, less the 12 frames already run. In the
        // slow row that is (1 + 1.5) * 60 - 12 + 1 = 139 frames.
        w.step(static_cast<int>((c.at.delay + c.at.time) * 60) - 12 + 1);
        EXPECT_NEAR(next.position().x, c.at.x, 1e-4f);
        EXPECT_NEAR(next.position().y, c.at.y, 1e-4f);
        // The beat comes back to the button's own scale and out again, round after round.
        float lowest = 2, highest = 0;
        for (int i = 0; i < 4 * 60; ++i) {
            w.step();
            lowest = std::min(lowest, next.localScale().x);
            highest = std::max(highest, next.localScale().x);
        }
        // The bounds sit just inside the full range of 1 to 1.15, as a sampled frame need not fall
        // exactly on the turning point of the beat.
        EXPECT_GT(highest, 1.14f);
        EXPECT_LT(lowest, 1.01f);
        EXPECT_TRUE(w.lines().empty());
    }
}

TEST(StageKit, WithoutANextButtonTheEndOfAStageIsOneLine) {
    World w;
    w.finish();
    w.step();
    BringNextButtonIn(*w.scene, {.x = 1, .y = 1});
    EXPECT_EQ(w.lines(), std::vector<std::string>{"no active object 'nextBtn' in scene 'T'"});
    // Neither the move nor the beat may be left behind as a tween when there is no button to carry
    // it.
    EXPECT_EQ(w.scene->tweens().count(), 0u);
}

// Builds a scene with a full set of gears and runs its first frame, so a test can start with the
// belt standing still.
class BeltGears : public ::testing::Test {
  protected:
    World w;
    std::vector<GameObject*> gears;
    void SetUp() override {
        // The names count from 1 and the vector from 0, so gears[6] is 'ghrari7'.
        for (int n = 1; n <= kBeltGears; ++n) gears.push_back(&w.object(Numbered("ghrari", n)));
        w.finish();
        w.step();
    }
    // Not the opposite of noneTurning(): a belt with just some gears turning fails both, which is
    // how a call that misses a gear shows up.
    bool allTurning() {
        for (GameObject* gear : gears)
            if (!w.scene->tweens().isMoving(*gear)) return false;
        return true;
    }
    bool noneTurning() {
        for (GameObject* gear : gears)
            if (w.scene->tweens().isMoving(*gear)) return false;
        return true;
    }
};

TEST_F(BeltGears, SpinPauseResumeAndStopActOnEveryGear) {
    SpinBeltGears(*w.scene);
    ASSERT_TRUE(allTurning());
    w.step(30);
    // Clockwise at 360 degrees a second: half a turn in half a second.
    for (GameObject* gear : gears)
        EXPECT_NEAR(angleGap(gear->euler().z, 180), 0, 1) << gear->name();

    PauseBeltGears(*w.scene);
    EXPECT_TRUE(noneTurning());
    // The angle at the pause is the reference for two checks: the gear holds it while paused and
    // goes on from it once resumed.
    const float stood = gears.back()->euler().z;
    w.step(30);
    EXPECT_FLOAT_EQ(gears.back()->euler().z, stood);

    ResumeBeltGears(*w.scene);
    EXPECT_TRUE(allTurning());
    // 15 frames are a quarter of a second, so 90 degrees. Unlike the half turn above, which looks
    // the same both ways round, this one also shows the direction: clockwise lowers z.
    w.step(15);
    EXPECT_NEAR(angleGap(gears.back()->euler().z, stood - 90), 0, 1)
        << "a resumed gear goes on from where it stood";

    StopBeltGears(*w.scene);
    EXPECT_TRUE(noneTurning());
    // Resuming after a stop must find nothing to start again, while after a pause it brought the
    // gears back.
    ResumeBeltGears(*w.scene);
    EXPECT_TRUE(noneTurning()) << "a stopped rotation is gone, not paused";
    EXPECT_TRUE(w.lines().empty());
}

TEST_F(BeltGears, AMissingGearIsOneLineAndTheOthersStillTurn) {
    // An inactive object counts as missing when it is looked up by name. It goes off before the
    // spin, so no rotation is started on it.
    gears[6]->setActive(false);
    SpinBeltGears(*w.scene);
    EXPECT_EQ(w.lines(), std::vector<std::string>{"no active object 'ghrari7' in scene 'T'"});
    // Gears on both sides of the gap are checked, so a loop that gave up at the first missing name
    // would fail here.
    for (GameObject* gear : gears)
        EXPECT_EQ(w.scene->tweens().isMoving(*gear), gear != gears[6]) << gear->name();
}

}  // namespace
}  // namespace bw
