// Animation components: a sprite sequence holds its frame when disabled; a transform loop is
// an offset on the pose, removed when disabled.
#include "platform/animation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

TEST(Animation, ASpriteSequencePlaysAtItsRateAndHoldsItsFrameWhenDisabled) {
    World w;
    GameObject& o = w.object("Flame");
    auto* view = o.add<SpriteView>();
    view->sprite = "box";
    auto* a = o.add<Animation>();
    a->frames = {"up", "down", "pressed"};
    a->fps = 10;
    w.finish();
    w.step(7);  // 7/60 s at 10 frames a second: the second frame
    EXPECT_EQ(view->sprite, "down");
    a->setEnabled(false);
    w.step(30);
    EXPECT_EQ(view->sprite, "down");
    a->setEnabled(true);
    w.step(6);
    EXPECT_EQ(view->sprite, "pressed");
    w.step(6);
    EXPECT_EQ(view->sprite, "up") << "loops";
}

TEST(Animation, ATransformLoopIsAnOffsetThatGoesWhenDisabledAndNeverMovesTheObject) {
    World w;
    GameObject& o = w.object("Gear", {1, 1, 0});
    auto* a = o.add<Animation>();
    a->mode = AnimationMode::Transform;
    a->moveBy = {0, 0.5f, 0};
    a->period = 1;
    w.finish();
    w.step(15);  // a quarter period of steps (it steps from the first frame): the top of the sine
    EXPECT_NEAR(a->offset().position.y, 0.5f, 1e-3);
    EXPECT_EQ(o.position(), (Vec3{1, 1, 0}));
    a->setEnabled(false);
    EXPECT_EQ(a->offset().position, (Vec3{}));
    auto traced = w.traced("anim");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["action"], "play");
    EXPECT_EQ(traced[1]["action"], "stop");
}

}  // namespace
}  // namespace bw
