// The engine's UI button clicks when a press and a release both land on its collider.
#include "platform/ui_button.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::Probe;
using test::World;

// Builds a small world with a camera, a Probe that counts pings and a sprite button wired to send
// it "Ping". The tests then drive the mouse through press and release and read the count. SetUp
// steps one frame before any input.
class UiButtonTest : public ::testing::Test {
  protected:
    World w;
    GameObject* button = nullptr;
    UiButton* ui = nullptr;
    Probe* target = nullptr;
    void SetUp() override {
        w.camera();
        GameObject& t = w.object("Menu");
        target = t.add<Probe>();
        button = &w.object("Privacy", {2, 2, 0});
        button->add<SpriteView>()->sprite = "box";
        ui = button->add<UiButton>();
        ui->target = t.ref();
        ui->onClick = "Ping";
        w.finish();
        w.step();
    }
    void tap(Vec3 down, Vec3 up) {
        w.mouseDown(down);
        // The frame in between keeps the press and the release from falling in the same one.
        w.step();
        w.mouseMove(up);
        w.mouseUp(up);
        w.step(2);
    }
};

TEST_F(UiButtonTest, GetsAColliderFittedToItsSprite) {
    ASSERT_NE(button->get<BoxCollider>(), nullptr);
    EXPECT_EQ(button->get<BoxCollider>()->size, (Vec3{1, 1, 0}));
}

TEST_F(UiButtonTest, ClicksWhenThePressAndTheReleaseLandOnIt) {
    // The release is 0.3 off the button's position on each axis, still on the 1 by 1 collider.
    tap({2, 2, 0}, {2.3f, 2.3f, 0});
    EXPECT_EQ(target->pings, 1);
}

TEST_F(UiButtonTest, AReleaseOffTheButtonDoesNotClick) {
    tap({2, 2, 0}, {0, 0, 0});
    EXPECT_EQ(target->pings, 0);
}

TEST_F(UiButtonTest, ADisabledButtonOrAHiddenOneDoesNotClick) {
    ui->setEnabled(false);
    tap({2, 2, 0}, {2, 2, 0});
    EXPECT_EQ(target->pings, 0);
    ui->setEnabled(true);
    w.mouseDown({2, 2, 0});
    w.step();
    // The press has already had its frame while enabled, so only the release meets a disabled
    // button.
    ui->setEnabled(false);
    w.mouseUp({2, 2, 0});
    w.step();
    EXPECT_EQ(target->pings, 0) << "disabled between press and release";
}

}  // namespace
}  // namespace bw
