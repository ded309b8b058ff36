// Particle emitters: bursts, streams, play on a playing emitter, stop with fading particles.
#include "platform/particle_emitter.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

// Counts live particles frame by frame on one emitter in a running world. SetUp gives every
// particle a life of exactly half a second, about 30 frames at 60 a second, and steps the world
// once. Each test then sets the emission fields before it calls play, and steps on to see
// particles appear, stop coming or die.
class EmitterTest : public ::testing::Test {
  protected:
    World w;
    ParticleEmitter* e = nullptr;
    void SetUp() override {
        e = w.object("Jet").add<ParticleEmitter>();
        e->lifeMin = e->lifeMax = 0.5f;
        w.finish();
        w.step();
    }
};

TEST_F(EmitterTest, APureBurstIsDoneAtOnceAndItsParticlesDieAtTheEndOfTheirLife) {
    e->burst = 12;
    e->play();
    EXPECT_EQ(e->particles().size(), 12u);
    EXPECT_FALSE(e->emitting());
    w.step(29);
    EXPECT_EQ(e->particles().size(), 12u);
    // The 30-frame life ends between the two checks: all 12 live after 29 frames, none after 31.
    w.step(2);
    EXPECT_TRUE(e->particles().empty());
}

TEST_F(EmitterTest, PlayOnAPlayingEmitterKeepsItGoing) {
    e->burst = 5;
    e->rate = 60;
    e->play();
    w.step();
    size_t n = e->particles().size();
    e->play();  // the sprayer plays its jet every frame
    EXPECT_EQ(e->particles().size(), n) << "no second burst";
    // The second play leaves no trace event either.
    EXPECT_EQ(w.traced("particles").size(), 1u);
    w.step(10);
    EXPECT_EQ(e->particles().size(), n + 10) << "one a frame at 60 a second";
}

TEST_F(EmitterTest, StopEndsEmissionAndLetsLiveParticlesFadeOut) {
    e->burst = 0;
    e->rate = 60;
    e->play();
    w.step(10);
    e->stop();
    size_t n = e->particles().size();
    EXPECT_GT(n, 0u);
    w.step();
    EXPECT_LE(e->particles().size(), n);
    EXPECT_FALSE(e->particles().empty());
    // Longer than a 30-frame life, so even the youngest particle is gone.
    w.step(40);
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->emitting());
}

TEST_F(EmitterTest, ADurationEndsEmission) {
    e->burst = 0;
    e->rate = 30;
    e->duration = 0.5f;
    e->play();
    w.step(31);
    EXPECT_FALSE(e->emitting());
}

TEST_F(EmitterTest, NoMoreThanItsMaximum) {
    e->burst = 50;
    e->maxParticles = 20;
    e->play();
    EXPECT_EQ(e->particles().size(), 20u);
}

}  // namespace
}  // namespace bw
