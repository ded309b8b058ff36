// The engine assembling stage: its scene, and the rules a walkthrough does not show.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "platform/animation.h"
#include "platform/box_collider.h"
#include "platform/particle_emitter.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/engine_assembling/decor_drag.h"
#include "stages/engine_assembling/engine_assembling.h"
#include "support/real_scene.h"

namespace bw {
namespace {

using test::RealScene;

TEST(EngineAssemblingScene, HasEveryObjectTheStageUses) {
    RealScene s("Sceene-3");
    EXPECT_NE(s.component<S5EngineAssembling>("EngineAssembling"), nullptr);
    // Being the first root puts the controller ahead of the other roots in scene order, so keep it
    // first when editing the scene.
    EXPECT_EQ(s.scene().roots().front()->name(), "EngineAssembling");
    for (int n = 1; n <= 6; ++n) {
        std::string k = std::to_string(n);
        EXPECT_NE(s.component<SpriteView>("EngineOrignal" + k), nullptr) << n;
        EXPECT_NE(s.component<SoundSource>("EngineOrignal" + k), nullptr) << n;
        EXPECT_NE(s.component<SpriteView>("EngineShadow" + k), nullptr) << n;
        EXPECT_NE(s.component<SpriteView>("Screw" + k), nullptr) << n;
        EXPECT_NE(s.component<SpriteView>("HandPointing" + k), nullptr) << n;
        EXPECT_FALSE(s.component<SpriteView>("HandPointing" + k)->enabled()) << n;
        EXPECT_EQ(s.object("Screw" + std::to_string(n))->position().z, 0.0f) << n;
    }
    // Sounds are needed on hints 2 to 7, while the sprites checked above are on hints 1 to 6. Hint
    // 1 may be silent, and 7 is asked only for a sound.
    for (int n = 2; n <= 7; ++n)
        EXPECT_NE(s.component<SoundSource>("HandPointing" + std::to_string(n)), nullptr);
    EXPECT_NE(s.component<Animation>("SrewDriver"), nullptr);
    for (const char* name : {"endtask", "task"}) {
        EXPECT_NE(s.component<ParticleEmitter>(name), nullptr) << name;
        EXPECT_NE(s.component<SoundSource>(name), nullptr) << name;
    }
    EXPECT_NE(s.component<SoundSource>("chime_tinkle"), nullptr);
    EXPECT_NE(s.component<SpriteView>("Assemble-the-engine"), nullptr);
    EXPECT_NE(s.object("nextBtn"), nullptr);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

TEST(EngineAssembling, OnlyThePartInPlayCanBeGrabbedAndADropShortJumpsBack) {
    RealScene s("Sceene-3");
    GameObject* part1 = s.object("EngineOrignal1");
    // Part 1 has no handle right after loading, so the test gives the stage up to four seconds to
    // add it.
    ASSERT_TRUE(s.waitFor([&] { return part1->get<DecorDrag>() != nullptr; }, 4));
    s.step();
    // The parts that wait their turn have neither a handle nor a collider.
    for (int n = 2; n <= 6; ++n) {
        EXPECT_EQ(s.object("EngineOrignal" + std::to_string(n))->get<DecorDrag>(), nullptr);
        EXPECT_EQ(s.object("EngineOrignal" + std::to_string(n))->get<BoxCollider>(), nullptr);
    }
    Vec3 rest = part1->localPosition();
    // The drop ends about 1.58 units from the start (1.5 left, 0.5 up), away from the outline.
    s.drag(part1->position(), part1->position() + Vec3{-1.5f, 0.5f, 0}, 10);
    // Compared exactly and with no frames stepped in between: the part must already be back on its
    // place, not gliding towards it.
    EXPECT_EQ(part1->localPosition(), rest);
    EXPECT_FALSE(s.component<SpriteView>("EngineShadow1")->enabled());
    EXPECT_TRUE(s.scene().tweens().isMoving(*part1));  // it pulses again
    // A missed drop must not count as a placed part.
    EXPECT_EQ(GameManager::Instance().SetCount, 0);
}

TEST(EngineAssembling, GrabbingTheScrewdriverDuringItsSlideStopsIt) {
    auto& game = GameManager::Instance();
    RealScene s("Sceene-3");
    game.SetCount = 6;  // all parts placed: the next call brings the screwdriver
    s.component<S5EngineAssembling>("EngineAssembling")->starting();
    GameObject* driver = s.object("SrewDriver");
    ASSERT_NE(driver->get<DecorDrag>(), nullptr);  // the handle comes before the slide
    s.wait(1.5);                                   // half way in
    Vec3 at = driver->position();
    // Both bounds matter: a driver that had not set out or had already arrived would be still
    // anyway, and the check after the press would prove nothing.
    ASSERT_LT(at.x, 7.9f);
    ASSERT_GT(at.x, 3.7f);
    s.press(driver->get<BoxCollider>()->worldCenter());
    s.step(3);
    EXPECT_FALSE(s.scene().tweens().isMoving(*driver));
    // Taking hold at the middle of the box must not pull the driver to the pointer.
    EXPECT_NEAR(driver->position().x, at.x, 0.01f);
}

TEST(EngineAssembling, ScrewdriverComesBackStillAfterEachScrewButTheLast) {
    auto& game = GameManager::Instance();
    RealScene s("Sceene-3");
    game.SetCount = 6;
    s.component<S5EngineAssembling>("EngineAssembling")->starting();
    GameObject* driver = s.object("SrewDriver");
    GameObject* screw = s.object("Screw1");
    // As if the six parts were placed: on their outlines, and still.
    for (int n = 1; n <= 6; ++n) {
        GameObject* part = s.object("EngineOrignal" + std::to_string(n));
        // The tween is stopped before the part is moved, or it could go on changing the part
        // afterwards.
        s.scene().tweens().stop(*part);
        part->setPosition(s.object("EngineShadow" + std::to_string(n))->position());
    }
    s.wait(2.1);
    // The tip jumps from above the screw to below it between two frames: the way counts.
    Vec3 grab = driver->get<BoxCollider>()->worldCenter();
    s.press(grab);
    s.step();
    // The driver's position is its tip, but the pointer holds the middle of its box. Adding this
    // offset to a wanted tip place gives the pointer place: 0.2 above the screw, then 0.2 below
    // it.
    Vec3 tipToGrab = grab - driver->position();
    s.moveTo(screw->position() + tipToGrab + Vec3{0, 0.2f, 0});
    s.step();
    s.moveTo(screw->position() + tipToGrab + Vec3{0, -0.2f, 0});
    s.step();
    // A fresh scene starts this counter at 0, yet it reads 2 after the first screw, so it is not
    // the number of screws driven.
    EXPECT_EQ(game.ScrewCount, 2);
    // The pointer still holds the tip 0.2 below the screw, so a match this close shows that the
    // driver snapped onto it.
    EXPECT_NEAR(distance(driver->position(), screw->position()), 0.0f, 1e-4f);
    s.release(screw->position());
    s.wait(3.2);
    EXPECT_EQ(driver->localPosition(), (Vec3{3.66f, -0.49f, 0}));
    EXPECT_NE(driver->get<DecorDrag>(), nullptr);
    EXPECT_FALSE(s.scene().tweens().isMoving(*driver));
}

TEST(EngineAssembling, AReplayStartsAtPartOneWithTheCountersAtZero) {
    auto& game = GameManager::Instance();
    // These counters outlive a scene, so they are filled with leftovers before the scene loads.
    // Set after loading, they would hide the reset under test.
    game.SetCount = 6;
    game.ScrewCount = 7;
    DecorDrag::counting = 4;
    RealScene s("Sceene-3");
    EXPECT_EQ(game.SetCount, 0);
    EXPECT_EQ(game.ScrewCount, 0);
    EXPECT_EQ(s.component<S5EngineAssembling>("EngineAssembling")->Count1, 1);
    ASSERT_TRUE(
        s.waitFor([&] { return s.object("EngineOrignal1")->get<DecorDrag>() != nullptr; }, 4));
    // The drag counter is checked only once the handle exists and has had a frame to run, unlike
    // the two game counters, which are zero straight after loading.
    s.step();
    EXPECT_EQ(DecorDrag::counting, 0);
}

}  // namespace
}  // namespace bw
