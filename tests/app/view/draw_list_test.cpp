// What a frame draws and in which order: sorting order, then larger z first, then creation;
// hidden and see-through views left out; mirroring, turns, transform animations and particles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/particle_emitter.h"
#include "support/engine_fixture.h"
#include "view/draw_list.h"

namespace bw::view {
namespace {

using test::World;

struct DrawWorld : World {
    DrawWorld() { camera(); }
    SpriteView& view(const std::string& name, Vec3 at, int order = 0) {
        GameObject& o = object(name, at);
        auto* v = o.add<SpriteView>();
        v->sprite = "box";
        v->sortingOrder = order;
        return *v;
    }
    // The quads' positions, as the names of the objects nearest their centres.
    FrameView frame() { return buildFrame(engine, scene); }
};

Vec2 centre(const DrawQuad& q) {
    return {(q.corners[0].x + q.corners[2].x) / 2, (q.corners[0].y + q.corners[2].y) / 2};
}

TEST(DrawList, OrdersBySortingOrderThenFarthestFirstThenCreation) {
    DrawWorld w;
    // Each at its own x, so the quads tell which object they are: x 0 is object "a", 1 is "b"...
    w.view("a", {0, 0, 0}, 5);
    w.view("b", {1, 0, 0}, 1);
    w.view("c", {2, 0, 3}, 2);  // farther: drawn before d
    w.view("d", {3, 0, -2}, 2);
    w.view("e", {4, 0, 0}, 2);  // between them in depth
    w.view("f", {5, 0, 0}, 2);  // same order and depth as e, made after it
    w.finish();
    FrameView f = w.frame();
    std::string order;
    for (const DrawQuad& q : f.quads)
        order += static_cast<char>('a' + static_cast<int>((centre(q).x - 640) / 100 + 0.5f));
    EXPECT_EQ(order, "bcefda");
}

TEST(DrawList, LeavesOutHiddenSeeThroughAndInactiveViewsAndClampsColour) {
    DrawWorld w;
    w.view("shown", {0, 0, 0}).color = {2, -1, 0.5f, 7};
    w.view("clear", {1, 0, 0}).color = {1, 1, 1, 0};
    w.view("below", {2, 0, 0}).color = {1, 1, 1, -0.5f};
    w.view("off", {3, 0, 0}).setEnabled(false);
    w.view("away", {4, 0, 0}).object().setActive(false);
    w.view("behind", {5, 0, -11});  // behind the camera at z -10
    w.view("outside", {9, 0, 0});   // wholly off the right edge
    w.finish();
    FrameView f = w.frame();
    ASSERT_EQ(f.quads.size(), 1u);
    const Color& c = f.quads[0].color;
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0.5f);
    EXPECT_EQ(c.a, 1);
}

TEST(DrawList, PlacesTheSpriteByItsPivotAndSize) {
    DrawWorld w;
    auto& v = w.view("foot", {1, -1, 0});
    v.sprite = "foot";  // 2 x 1, pivot at the middle of the bottom edge
    w.finish();
    FrameView f = w.frame();
    ASSERT_EQ(f.quads.size(), 1u);
    const DrawQuad& q = f.quads[0];
    // Top left at world (0, 0), bottom right at (2, -1): design pixels 100 a unit from (640, 360).
    EXPECT_FLOAT_EQ(q.corners[0].x, 640);
    EXPECT_FLOAT_EQ(q.corners[0].y, 360);
    EXPECT_FLOAT_EQ(q.corners[2].x, 840);
    EXPECT_FLOAT_EQ(q.corners[2].y, 260);
    EXPECT_FLOAT_EQ(q.textureWidth, 200);
    EXPECT_FLOAT_EQ(q.textureHeight, 100);
    EXPECT_TRUE(q.axisAligned);
}

TEST(DrawList, NegativeScaleMirrorsAboutThePivotAndTurnsAreNotAxisAligned) {
    DrawWorld w;
    auto& mirrored = w.view("m", {0, 0, 0});
    mirrored.sprite = "foot";
    mirrored.object().setLocalScale({-1, 1, 1});
    auto& turned = w.view("t", {3, 0, 0}, 1);
    turned.object().setLocalEuler({0, 0, 90});
    w.finish();
    FrameView f = w.frame();
    ASSERT_EQ(f.quads.size(), 2u);
    const DrawQuad& m = f.quads[0];
    // The image's left edge is now on the right.
    EXPECT_FLOAT_EQ(m.corners[0].x, 740);
    EXPECT_FLOAT_EQ(m.corners[1].x, 540);
    EXPECT_FALSE(m.axisAligned);
    EXPECT_FLOAT_EQ(m.textureWidth, 200);  // the same texture, mirrored
    const DrawQuad& t = f.quads[1];
    EXPECT_FALSE(t.axisAligned);
    // Turned a quarter left: the image's top-left corner goes to the bottom left.
    EXPECT_NEAR(t.corners[0].x, 890, 1e-3);
    EXPECT_NEAR(t.corners[0].y, 310, 1e-3);
}

TEST(DrawList, TransformAnimationsOfTheObjectAndItsParentsMoveWhatIsDrawn) {
    DrawWorld w;
    GameObject& parent = w.object("parent", {0, 0, 0});
    auto* anim = parent.add<Animation>();
    anim->mode = AnimationMode::Transform;
    anim->moveBy = {1, 0, 0};
    anim->period = 1;
    GameObject& child = w.object("child", {0, 0, 0}, &parent);
    child.add<SpriteView>()->sprite = "box";
    w.finish();
    w.step(15);  // a quarter of the period: the whole offset
    FrameView f = w.frame();
    ASSERT_EQ(f.quads.size(), 1u);
    EXPECT_NEAR(centre(f.quads[0]).x, 740, 1.0);
    // Drawn only: the pose itself has not moved.
    EXPECT_EQ(child.position().x, 0);
    anim->setEnabled(false);
    EXPECT_NEAR(centre(w.frame().quads[0]).x, 640, 1e-3);
}

TEST(DrawList, ParticlesFadeFromTheStartColourToTheEndColourAtTheEmittersOrder) {
    DrawWorld w;
    w.view("under", {0, 0, 0}, 0);
    w.view("over", {0, 0, 0}, 9);
    GameObject& fx = w.object("fx", {0, 0, 0});
    auto* e = fx.add<ParticleEmitter>();
    e->burst = 5;
    e->lifeMin = e->lifeMax = 1;
    e->speedMin = e->speedMax = 0;
    e->gravity = 0;
    e->startColor = {1, 0, 0, 1};
    e->endColor = {0, 0, 1, 0};
    e->sortingOrder = 4;
    w.finish();
    w.step();
    e->play();
    w.step(30);  // half their life
    FrameView f = w.frame();
    ASSERT_EQ(f.quads.size(), 7u);
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(f.quads[i].sprite, kSoftDot);
        EXPECT_NEAR(f.quads[i].color.r, 0.5f, 0.02f);
        EXPECT_NEAR(f.quads[i].color.b, 0.5f, 0.02f);
        EXPECT_NEAR(f.quads[i].color.a, 0.5f, 0.02f);
        EXPECT_EQ(f.quads[i].batch, f.quads[1].batch);
    }
    EXPECT_EQ(f.quads[0].sprite, w.engine.sprites().idOf("box"));
    EXPECT_EQ(f.quads[6].sprite, w.engine.sprites().idOf("box"));
}

TEST(DrawList, AViewOfASpriteTheCatalogueLacksIsDrawnAsAPlaceholder) {
    DrawWorld w;
    w.view("odd", {0, 0, 0}).sprite = "no_such_sprite";
    w.finish();
    FrameView f = w.frame();
    ASSERT_EQ(f.quads.size(), 1u);
    EXPECT_EQ(f.quads[0].sprite, kMissingSprite);
    EXPECT_EQ(f.quads[0].missingName, "no_such_sprite");
}

TEST(DrawList, TheCameraPlacesTheViewAndGivesTheBackground) {
    World w;
    GameObject& cam = w.camera({4.8f, 0, -10});
    cam.get<Camera>()->background = {0.2f, 0.4f, 0.6f, 1};
    w.object("thing", {4.8f, 0, 0}).add<SpriteView>()->sprite = "box";
    w.finish();
    FrameView f = buildFrame(w.engine, w.scene);
    EXPECT_TRUE(f.hasCamera);
    EXPECT_EQ(f.background, (Color{0.2f, 0.4f, 0.6f, 1}));
    ASSERT_EQ(f.quads.size(), 1u);
    EXPECT_NEAR(centre(f.quads[0]).x, 640, 1e-3);
}

}  // namespace
}  // namespace bw::view
