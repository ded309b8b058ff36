#include "view/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace bw::view {

Vec2 Layout::toDesign(float px, float py) const {
    if (game.empty()) return {};
    return {(px - game.x) / game.w * kScreenWidth, (1.0f - (py - game.y) / game.h) * kScreenHeight};
}

Vec2 Layout::toWindow(Vec2 d) const {
    return {game.x + d.x / kScreenWidth * game.w, game.y + (1.0f - d.y / kScreenHeight) * game.h};
}

float bannerStripHeight(float windowWidth, float windowHeight) {
    // The banner art is 12.8 : 1; never more than an eighth of the height, never a sliver.
    float h = std::min(windowWidth / 12.8f, windowHeight * 0.12f);
    return std::round(std::max(h, std::min(32.0f, windowHeight * 0.25f)));
}

Layout computeLayout(float windowWidth, float windowHeight, std::optional<AdPosition> banner) {
    Layout l;
    l.window = {0, 0, std::max(windowWidth, 0.0f), std::max(windowHeight, 0.0f)};
    PixelRect area = l.window;
    if (banner && !area.empty()) {
        float h = bannerStripHeight(area.w, area.h);
        if (*banner == AdPosition::Top) {
            l.banner = {0, 0, area.w, h};
            area.y += h;
        } else {
            l.banner = {0, area.h - h, area.w, h};
        }
        area.h -= h;
    }
    if (area.empty()) return l;
    // Whole pixels, so that sprites drawn at their own size land on the pixel grid.
    float w = area.w, h = std::floor(area.w * 9.0f / 16.0f);
    if (h > area.h) {
        h = area.h;
        w = std::floor(area.h * 16.0f / 9.0f);
    }
    l.game = {area.x + std::floor((area.w - w) / 2), area.y + std::floor((area.h - h) / 2), w, h};
    return l;
}

}  // namespace bw::view
