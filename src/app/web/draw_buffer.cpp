/*
 * Flattens a built frame, the window layout and the full-screen ad's state into one float array: a
 * fixed header, then one fixed-size record for each quad in drawing order. Corners and raster
 * sizes are turned from design units into output pixels on the way, so the frame and the layout
 * should belong to the same moment.
 */
#include "web/draw_buffer.h"

#include "platform/ad_services.h"
#include "view/ad_control.h"

namespace bw::web {
namespace {

void putRect(std::vector<float>& out, int at, const view::PixelRect& r) {
    out[at] = r.x;
    out[at + 1] = r.y;
    out[at + 2] = r.w;
    out[at + 3] = r.h;
}

}  // namespace

void fillDrawBuffer(std::vector<float>& out, const view::FrameView& frame,
                    const view::Layout& layout, const view::AdControl* ads) {
    // Two quads make 32 + 2 * 16 = 64 floats. The zero fill matters: with no ad up the ad slots
    // are not written, and kind 0 means none.
    out.assign(slot::kHeader + frame.quads.size() * slot::kQuad, 0.0f);
    out[slot::kQuadCount] = static_cast<float>(frame.quads.size());
    out[slot::kBackground] = frame.background.r;
    out[slot::kBackground + 1] = frame.background.g;
    out[slot::kBackground + 2] = frame.background.b;
    putRect(out, slot::kGame, layout.game);
    putRect(out, slot::kBanner, layout.banner);
    if (ads && ads->fullScreenUp()) {
        FullScreenAd kind = ads->fullScreenKind();
        out[slot::kAdKind] = kind == FullScreenAd::Video ? 2.0f : 1.0f;
        out[slot::kAdShownFor] = static_cast<float>(ads->shownFor());
        out[slot::kAdCloseDelay] = static_cast<float>(view::closeDelay(kind));
        out[slot::kAdClosable] = ads->closable() ? 1.0f : 0.0f;
        view::FullScreenAdLayout a = view::fullScreenAdLayout(layout.window);
        putRect(out, slot::kAdCard, a.card);
        putRect(out, slot::kAdClose, a.close);
        putRect(out, slot::kAdProgress, a.progress);
    }
    const float scale = layout.scale();
    size_t at = slot::kHeader;
    for (const view::DrawQuad& q : frame.quads) {
        out[at + slot::kSprite] = static_cast<float>(q.sprite);
        for (int i = 0; i < 4; ++i) {
            Vec2 p = layout.toWindow(q.corners[i]);
            // Corner 2, the bottom right, lands at offsets 5 and 6 of the record.
            out[at + slot::kCorners + 2 * i] = p.x;
            out[at + slot::kCorners + 2 * i + 1] = p.y;
        }
        out[at + slot::kColor] = q.color.r;
        out[at + slot::kColor + 1] = q.color.g;
        out[at + slot::kColor + 2] = q.color.b;
        out[at + slot::kColor + 3] = q.color.a;
        // With a game view 1920 pixels wide the scale is 1.5, so a 90-pixel texture is rasterised
        // at 135.
        out[at + slot::kRaster] = q.textureWidth * scale;
        out[at + slot::kRaster + 1] = q.textureHeight * scale;
        out[at + slot::kAxisAligned] = q.axisAligned ? 1.0f : 0.0f;
        at += slot::kQuad;
    }
}

}  // namespace bw::web
