// The orthographic camera: a 12.8 x 7.2 view at 100 pixels a unit, screen-to-world and rays.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

// One row of the mapping table: a screen point in design pixels and the world point expected for
// it. The same row is read in both directions, so the two members must be exact counterparts.
struct ScreenCase {
    Vec2 screen;
    Vec2 world;  // seen from a camera at (4.8, -1, -10)
    // GoogleTest finds this through argument-dependent lookup and prints the pixel pair when a row
    // fails.
    friend void PrintTo(const ScreenCase& c, std::ostream* os) {
        *os << c.screen.x << "," << c.screen.y;
    }
};

class ScreenToWorld : public ::testing::TestWithParam<ScreenCase> {};

// The expected value is the camera position plus the pixel distance from the screen centre (640,
// 360) divided by 100. For (740, 310) that gives 4.8 + 1 = 5.8 and -1 - 0.5 = -1.5, so screen y
// grows upwards.
TEST_P(ScreenToWorld, MapsDesignPixelsToWorldUnitsAroundTheCamera) {
    World w;
    w.camera({4.8f, -1, -10});
    Camera* cam = w.scene->mainCamera();
    ASSERT_NE(cam, nullptr);
    auto c = GetParam();
    Vec3 p = cam->screenToWorld({c.screen.x, c.screen.y, 0});
    EXPECT_NEAR(p.x, c.world.x, 1e-4);
    EXPECT_NEAR(p.y, c.world.y, 1e-4);
    EXPECT_NEAR(p.z, -10, 1e-4) << "depth 0 of the mapping is the camera's plane";
    // Depth 3 instead of the camera's -10 shows that depth does not shift the screen point in an
    // orthographic view. The tolerance is 1e-2 pixels, the same distance as 1e-4 units above.
    Vec2 back = cam->worldToScreen({c.world.x, c.world.y, 3});
    EXPECT_NEAR(back.x, c.screen.x, 1e-2);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenToWorld,
                         ::testing::Values(ScreenCase{{640, 360}, {4.8f, -1}},
                                           ScreenCase{{0, 0}, {-1.6f, -4.6f}},
                                           ScreenCase{{1280, 720}, {11.2f, 2.6f}},
                                           ScreenCase{{740, 310}, {5.8f, -1.5f}},
                                           ScreenCase{{0, 720}, {-1.6f, 2.6f}}));

TEST(Camera, TheDesignViewIs12Point8By7Point2) {
    World w;
    w.camera();
    Camera* cam = w.scene->mainCamera();
    EXPECT_FLOAT_EQ(cam->viewWidth(), 12.8f);
    EXPECT_FLOAT_EQ(cam->viewHeight(), 7.2f);
    // Half the view is 6.4 by 3.6 units, so this point lies 0.1 inside the right and top edges.
    EXPECT_TRUE(cam->inView({6.3f, 3.5f, 0}));
    EXPECT_FALSE(cam->inView({-8.28f, 0, 0})) << "the exit dialog's hiding place";
    EXPECT_FALSE(cam->inView({0, -4, 0})) << "where the lighter and the pan buttons go";
    EXPECT_FALSE(cam->inView({0, 4.1f, 0})) << "where the falling items are made";
}

TEST(Camera, ARayThroughAScreenPointLooksAlongZFromTheCamera) {
    World w;
    w.camera({1, 2, -10});
    // 100 pixels above the screen centre is one unit, which lifts the ray's origin from y = 2 to y
    // = 3.
    Ray r = w.scene->mainCamera()->screenRay({640, 460});
    EXPECT_NEAR(r.origin.x, 1, 1e-5);
    EXPECT_NEAR(r.origin.y, 3, 1e-5);
    EXPECT_NEAR(r.origin.z, -10, 1e-5);
    EXPECT_EQ(r.direction, (Vec3{0, 0, 1}));
}

TEST(Camera, TheMainCameraIsTheFirstEnabledCameraOfAnActiveObject) {
    World w;
    GameObject& a = w.camera();
    GameObject& b = w.camera({5, 0, -10});
    w.finish();
    EXPECT_EQ(&w.scene->mainCamera()->object(), &a);
    // An inactive object and a disabled component are two separate ways to drop out of the choice.
    // The first stays inactive below, so disabling the second leaves no camera and the result is
    // null.
    a.setActive(false);
    EXPECT_EQ(&w.scene->mainCamera()->object(), &b);
    b.get<Camera>()->setEnabled(false);
    EXPECT_EQ(w.scene->mainCamera(), nullptr);
}

}  // namespace
}  // namespace bw
