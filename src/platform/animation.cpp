/*
 * Drives a sprite sequence or a sine-shaped pose offset from one running time. update advances the
 * time in both modes and writes sprite frames into the object's SpriteView, while offset only
 * computes a pose from it and changes nothing.
 */
#include "platform/animation.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_view.h"
#include "platform/trig.h"

namespace bw {

BW_REGISTER_COMPONENT(Animation, "Animation")

void Animation::describe(TypeBuilder<Animation>& t) {
    t.enumeration("mode", &Animation::mode, {{"sprites", 0}, {"transform", 1}});
    t.spriteList("frames", &Animation::frames);
    t.field("fps", &Animation::fps);
    t.field("loop", &Animation::loop);
    t.field("moveBy", &Animation::moveBy);
    t.field("rotateBy", &Animation::rotateBy);
    t.field("scaleBy", &Animation::scaleBy);
    t.field("period", &Animation::period);
}

void Animation::onEnable() {
    engine().trace().event("anim", {{"object", object().name()}, {"action", "play"}});
}

void Animation::onDisable() {
    engine().trace().event("anim", {{"object", object().name()}, {"action", "stop"}});
}

PoseOffset Animation::offset() const {
    PoseOffset o;
    if (mode != AnimationMode::Transform || !isActiveAndEnabled() || period <= 0) return o;
    // At a quarter of the period the sine is 1 and the whole offset applies, at three quarters it
    // is -1: a moveBy.x of 0.2 swings between 0.2 and -0.2.
    float s = trig::sin(time_ / period * 2 * kPi);
    o.position = moveBy * s;
    o.rotation = rotateBy * s;
    o.scale = {1 + scaleBy.x * s, 1 + scaleBy.y * s, 1};
    return o;
}

void Animation::update() {
    // Must come before the early return, since the transform loop needs the time too.
    time_ += static_cast<float>(engine().deltaTime());
    if (mode != AnimationMode::Sprites || frames.empty() || fps <= 0) return;
    int n = static_cast<int>(frames.size());
    int f = static_cast<int>(time_ * fps);
    // With 4 frames at 8 fps, 0.6 s gives f = 4: a loop wraps to frame 0, a single run holds frame
    // 3.
    f = loop ? f % n : (f < n ? f : n - 1);
    // Writes the sprite on a change of frame only; shown_ starts at -1, so the first frame counts
    // as a change.
    if (f == shown_) return;
    shown_ = f;
    if (auto* view = object().get<SpriteView>()) view->sprite = frames[f];
}

}  // namespace bw
