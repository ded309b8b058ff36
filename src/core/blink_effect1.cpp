#include "core/blink_effect1.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw {

BW_REGISTER_COMPONENT(BlinkEffect1, "BlinkEffect1")

void BlinkEffect1::describe(TypeBuilder<BlinkEffect1>& t) {
    t.field("time", &BlinkEffect1::time);
}

void BlinkEffect1::start() {
    startRoutine(blink());
}

Routine BlinkEffect1::blink() {
    auto* view = object().get<SpriteView>();
    if (!view) {
        object().scene().missingComponent(object(), "SpriteView");
        co_return;
    }
    view->color = {1, 1, 1, 0};
    time = engine().random().range(0.0f, 1.0f);
    co_await seconds(time);
    view->color = {1, 1, 1, 1};
    time = engine().random().range(0.0f, 1.5f);
    co_await seconds(time);
    // Each phase draws a fresh time, so hints on one screen never blink in step.
    startRoutine(blink());
}

}  // namespace bw
