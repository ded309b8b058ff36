/*
 * Places a full-screen ad in the window and decides when input may close it. Which ad is up, and
 * since when, is read from the engine's ad services on each call; only the drawn flag is kept
 * here. A press must pass three tests in turn (ad up, delay over, point inside the hit area),
 * while back needs just the first. With ads not drawn, no ad counts as up, and update closes it
 * instead.
 */
#include "view/ad_control.h"

#include <algorithm>

#include "platform/engine.h"

namespace bw::view {

double closeDelay(FullScreenAd kind) {
    return kind == FullScreenAd::Video ? 5.0 : 3.0;
}

FullScreenAdLayout fullScreenAdLayout(const PixelRect& window) {
    FullScreenAdLayout a;
    a.card = computeLayout(window.w, window.h, std::nullopt).game;
    a.card.x += window.x;
    a.card.y += window.y;
    // On a 1280 x 720 card at the origin a unit is 100 pixels: the button is 60 pixels square,
    // centred at (1220, 60), and its hit area 110 pixels square.
    float unit = a.card.w / 12.8f;  // the ad art is drawn in world units of the 12.8 x 7.2 view
    float cx = a.card.x + a.card.w / 2, cy = a.card.y + a.card.h / 2;
    float bx = cx + 5.8f * unit, by = cy - 3.0f * unit, r = 0.3f * unit;
    a.close = {bx - r, by - r, 2 * r, 2 * r};
    float hr = std::max(0.55f * unit, r);
    a.hit = {bx - hr, by - hr, 2 * hr, 2 * hr};
    a.progress = {cx - 5.0f * unit, cy + 3.15f * unit, 10.0f * unit, 0.12f * unit};
    return a;
}

std::optional<AdPosition> AdControl::bannerSide() const {
    if (!drawn_) return std::nullopt;
    if (const auto* b = engine_.ads().visibleBanner()) return b->position;
    return std::nullopt;
}

FullScreenAd AdControl::fullScreenKind() const {
    return engine_.ads().fullScreen();
}

bool AdControl::fullScreenUp() const {
    return drawn_ && engine_.ads().fullScreen() != FullScreenAd::None;
}

double AdControl::shownFor() const {
    return engine_.time() - engine_.ads().fullScreenSince();
}

bool AdControl::closable() const {
    // The slack keeps rounding in the time difference from delaying the close by a frame.
    return fullScreenUp() && shownFor() >= closeDelay(fullScreenKind()) - 1e-6;
}

bool AdControl::press(float px, float py, const PixelRect& window) {
    if (!fullScreenUp() || !closable()) return false;
    if (!fullScreenAdLayout(window).hit.contains(px, py)) return false;
    engine_.ads().closeFullScreen();
    return true;
}

void AdControl::back() {
    if (fullScreenUp()) engine_.ads().closeFullScreen();
}

void AdControl::update() {
    if (!drawn_ && engine_.ads().fullScreen() != FullScreenAd::None)
        engine_.ads().closeFullScreen();
}

}  // namespace bw::view
