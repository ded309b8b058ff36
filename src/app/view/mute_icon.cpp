/*
 * Turns a mute change into a speaker quad that fades out on the engine's clock. toggled stores the
 * state and the time; addTo works out the age from them at each call and changes nothing in the
 * icon, so a second toggle restarts the display.
 */
#include "view/mute_icon.h"

#include <algorithm>

#include "platform/engine.h"
#include "view/draw_list.h"

namespace bw::view {

namespace {

// At the top middle of the view, 0.9 units across: seen at once, over no button for long.
constexpr float kSize = 90;  // design pixels
constexpr Vec2 kCentre{kScreenWidth / 2, kScreenHeight - 70};

}  // namespace

void MuteIcon::toggled(Engine& engine, bool muted) {
    muted_ = muted;
    since_ = engine.time();
    engine.trace().event("app", {{"call", "mute"}, {"value", muted}});
}

void MuteIcon::addTo(FrameView& view, Engine& engine) const {
    if (!since_) return;
    const double age = engine.time() - *since_;
    if (age < 0 || age >= kShownSeconds) return;
    DrawQuad q;
    const char* name = muted_ ? kSoundOffSprite : kSoundOnSprite;
    q.sprite = engine.sprites().idOf(name);
    if (q.sprite < 0) q.missingName = name;
    // Full strength until the last 0.3 s, then fading: at age 1.85 the alpha is 0.15 / 0.3 = 0.5.
    // The age test above keeps it over 0, as DrawQuad asks.
    q.color = {1, 1, 1,
               static_cast<float>(std::clamp((kShownSeconds - age) / kFadeSeconds, 0.0, 1.0))};
    const float h = kSize / 2;
    q.corners[0] = {kCentre.x - h, kCentre.y + h};
    q.corners[1] = {kCentre.x + h, kCentre.y + h};
    q.corners[2] = {kCentre.x + h, kCentre.y - h};
    q.corners[3] = {kCentre.x - h, kCentre.y - h};
    q.textureWidth = q.textureHeight = kSize;
    view.quads.push_back(std::move(q));
}

}  // namespace bw::view
