// The process-wide game state and the names the runner reads it by.
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include "core/game_state_fields.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Each test runs in a process of its own, so this is the process's first read.
TEST(GameManager, TheFirstReadSeesEveryFieldAtItsInitialValue) {
    GameManager& g = GameManager::Instance();
    EXPECT_EQ(g.HammerCount, 0);
    EXPECT_EQ(g.toolsCount, 0);
    EXPECT_EQ(g.ScrewCount, 0);
    EXPECT_EQ(g.SetCount, 0);
    EXPECT_EQ(g.partCount, 0);
    EXPECT_FALSE(g.Rect1);
    EXPECT_FALSE(g.Rect2);
    EXPECT_FALSE(g.Rect3);
    EXPECT_EQ(g.tankcolor, 0);
    EXPECT_EQ(g.backRim, 0);
    EXPECT_EQ(g.FrontRim, 0);
}

TEST(GameManager, IsOneObjectThatOutlivesSceneLoads) {
    test::World w;
    EXPECT_EQ(&GameManager::Instance(), &GameManager::Instance());
    // Neither value is the initial one, so a scene load that reset or rebuilt the object would
    // show.
    GameManager::Instance().tankcolor = 4;
    GameManager::Instance().Rect2 = true;
    w.engine.newScene("Next");
    w.engine.newScene("Final Scene");
    EXPECT_EQ(GameManager::Instance().tankcolor, 4);
    EXPECT_TRUE(GameManager::Instance().Rect2);
}

TEST(GameStateFields, EveryFieldIsReadAndWrittenByItsName) {
    const char* ints[] = {"HammerCount", "toolsCount", "ScrewCount", "SetCount",
                          "partCount",   "tankcolor",  "backRim",    "FrontRim"};
    for (const char* name : ints) {
        auto f = stateField(name);
        ASSERT_TRUE(f) << name;
        EXPECT_TRUE(f->set("7")) << name;
        EXPECT_EQ(f->get(), "7") << name;
        EXPECT_FALSE(f->set("seven")) << name;
        // Reading only the leading digits of "7.5" would also give 7, so the refusal itself is
        // checked and not just the value kept.
        EXPECT_FALSE(f->set("7.5")) << name;
        EXPECT_EQ(f->get(), "7") << name;
    }
    for (const char* name : {"Rect1", "Rect2", "Rect3"}) {
        auto f = stateField(name);
        ASSERT_TRUE(f) << name;
        EXPECT_TRUE(f->set("true"));
        EXPECT_EQ(f->get(), "true");
        // Flags take words, not numbers: "1" is refused here, though "7" is fine for the counters.
        EXPECT_FALSE(f->set("1"));
    }
    // Read from the object itself, to show that the named fields write to the shared state and not
    // to a copy of it.
    EXPECT_EQ(GameManager::Instance().HammerCount, 7);
    EXPECT_TRUE(GameManager::Instance().Rect3);
    EXPECT_FALSE(stateField("hammerCount")) << "names are exact";
}

}  // namespace
}  // namespace bw
