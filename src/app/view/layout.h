#pragma once
// Where the game view, the letterbox bars and the banner strip sit in the window, and how window
// pixels map to the 1280 x 720 design surface (origin bottom left, y up).
#include <optional>

#include "platform/ad_services.h"
#include "platform/math.h"

namespace bw::view {

// Pixels of the window (or of the off-screen surface), origin top left, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Layout {
    PixelRect window;  // the whole output
    PixelRect game;    // the 16:9 game view; the rest of the window is bars or banner
    PixelRect banner;  // the banner strip, empty when no banner is up

    // Window pixel to design surface; points outside the game view map outside 0..1280 x 0..720.
    Vec2 toDesign(float px, float py) const;
    // Design surface to window pixel.
    Vec2 toWindow(Vec2 design) const;
    // Window pixels per design pixel.
    float scale() const { return game.w / 1280.0f; }
};

// The strip's height: a phone banner is about a tenth of the short side of a landscape screen.
float bannerStripHeight(float windowWidth, float windowHeight);

// The banner strip takes its own edge of the window; the game view is letter-boxed into the rest.
Layout computeLayout(float windowWidth, float windowHeight, std::optional<AdPosition> banner);

}  // namespace bw::view
