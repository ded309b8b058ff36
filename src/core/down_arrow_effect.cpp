/*
 * Hands the whole motion to the scene's tweens once, at start; no per-frame code here.
 */
#include "core/down_arrow_effect.h"

#include "platform/scene.h"

namespace bw {

BW_REGISTER_COMPONENT(DownArrowEffect, "DownArrowEffect")

void DownArrowEffect::describe(TypeBuilder<DownArrowEffect>&) {}

void DownArrowEffect::start() {
    Vec3 p = object().position();
    // An arrow at y 3.0 turns at 2.8 after 0.5 seconds; the target z is 0, whatever p.z is.
    object().scene().tweens().move(object(), {.x = p.x,
                                              .y = p.y - 0.2f,
                                              .z = 0.0f,
                                              .time = 0.5f,
                                              .ease = Ease::OutSine,
                                              .loop = LoopMode::PingPong});
}

}  // namespace bw
