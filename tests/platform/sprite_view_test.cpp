// Sprite views: catalogue sizes and pivots, own sizes, sprite ids, colours; colliders fitted
// to sprites.
#include "platform/sprite_view.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

TEST(SpriteView, TakesItsSizeAndPivotFromTheCatalogueUnlessItSetsItsOwn) {
    World w;
    GameObject& o = w.object("O");
    auto* v = o.add<SpriteView>();
    v->sprite = "foot";
    EXPECT_EQ(v->size(), (Vec2{2, 1}));
    EXPECT_EQ(v->pivot(), (Vec2{0.5f, 0}));
    // From here on the view has a size of its own, but only the size is cut loose from the
    // catalogue. The pivot still follows the sprite: it is (0.5, 0) for "foot" and becomes (0.5,
    // 0.5) once "box" is set.
    v->setSize({3, 0.5f});
    v->setSprite("box");
    EXPECT_EQ(v->size(), (Vec2{3, 0.5f})) << "a change of sprite keeps the view's own size";
    EXPECT_EQ(v->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(w.lines().empty());
}

TEST(SpriteView, ASpritesIdIsItsIndexInTheCatalogueAndAnUnknownNameGivesMinusOneAndALogLine) {
    World w;
    GameObject& o = w.object("O");
    auto* v = o.add<SpriteView>();
    int down = v->spriteIdByName("down");
    EXPECT_EQ(down, w.engine.sprites().idOf("down"));
    EXPECT_GE(down, 0);
    EXPECT_EQ(v->spriteIdByName("s4_nothing"), -1);
    EXPECT_EQ(w.lines().size(), 1u);
    v->setSpriteId(down);
    EXPECT_EQ(v->sprite, "down");
    EXPECT_EQ(v->spriteId(), down);
    // The value a failed lookup gives can be handed straight on: the sprite's name stays "down".
    v->setSpriteId(-1);
    EXPECT_EQ(v->sprite, "down") << "an id the collection lacks shows nothing new";
}

TEST(SpriteView, SettingASpriteTheCatalogueLacksIsLogged) {
    World w;
    auto* v = w.object("O").add<SpriteView>();
    v->setSprite("s9_nothing");
    ASSERT_EQ(w.lines().size(), 1u);
    EXPECT_NE(w.lines()[0].find("s9_nothing"), std::string::npos);
}

TEST(SpriteView, AlphaOutsideZeroToOneIsKeptAsItIs) {
    World w;
    auto* v = w.object("O").add<SpriteView>();
    v->color = {1, 1, 1, -0.35f};
    v->color.a -= 0.01f;
    // A clamp at zero would give 0 or -0.01 here instead of -0.36.
    EXPECT_FLOAT_EQ(v->color.a, -0.36f);
}

TEST(BoxColliderFit, TakesTheSpritesSizeAndCentreWithDepthZero) {
    World w;
    GameObject& o = w.object("O", {1, 1, 0});
    o.add<SpriteView>()->sprite = "foot";  // 2 x 1, pivot at the bottom edge
    BoxCollider& b = ensureBoxCollider(o);
    EXPECT_EQ(b.size, (Vec3{2, 1, 0}));
    // The centre is local to the object. With the pivot on the bottom edge the sprite reaches from
    // y 0 to 1, so its middle is at 0.5; the object's own place (1, 1, 0) does not enter.
    EXPECT_EQ(b.center, (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(&ensureBoxCollider(o), &b) << "an object with a collider keeps it";
}

TEST(BoxColliderFit, AnObjectWhoseColliderWasRemovedGetsAFreshOneAtOnce) {
    World w;
    GameObject& o = w.object("O");
    o.add<SpriteView>()->sprite = "box";
    w.finish();
    BoxCollider& first = ensureBoxCollider(o);
    o.remove(&first);
    // Asked again before any step, so the removed collider must not be found and handed back.
    // After the step only the second one is listed.
    BoxCollider& second = ensureBoxCollider(o);
    EXPECT_NE(&second, &first);
    w.step();
    EXPECT_EQ(o.getAll<BoxCollider>().size(), 1u);
}

}  // namespace
}  // namespace bw
