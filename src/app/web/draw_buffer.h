#pragma once
// A frame for the page to draw, as one flat array of floats it reads straight out of the
// WebAssembly memory: the layout, the ad stand-ins' state and the draw list's quads placed in
// output pixels. The page only rasterises and copies. Plain C++: tested on the desktop build.
#include <vector>

#include "view/draw_list.h"
#include "view/layout.h"

namespace bw::view {
class AdControl;
}

namespace bw::web {

// Offsets into the buffer; the page (web/draw.js) reads the same ones.
namespace slot {
inline constexpr int kQuadCount = 0;
inline constexpr int kBackground = 1;   // r, g, b within 0..1
inline constexpr int kGame = 4;         // x, y, w, h in output pixels (origin top left)
inline constexpr int kBanner = 8;       // x, y, w, h; w 0 without a banner
inline constexpr int kAdKind = 12;      // 0 none, 1 interstitial, 2 video
inline constexpr int kAdShownFor = 13;  // seconds
inline constexpr int kAdCloseDelay = 14;
inline constexpr int kAdClosable = 15;  // 0 or 1
inline constexpr int kAdCard = 16;      // x, y, w, h
inline constexpr int kAdClose = 20;     // the close button
inline constexpr int kAdProgress = 24;  // the video ad's progress bar
inline constexpr int kHeader = 32;

// Each quad after the header.
inline constexpr int kSprite = 0;   // catalogue id, or view::kMissingSprite / view::kSoftDot
inline constexpr int kCorners = 1;  // top-left, top-right, bottom-right, bottom-left: x, y each
inline constexpr int kColor = 9;    // r, g, b, a within 0..1
inline constexpr int kRaster = 13;  // the size to rasterise at, output pixels
inline constexpr int kAxisAligned = 15;
inline constexpr int kQuad = 16;
}  // namespace slot

// Fills `out` (cleared first). `ads` null: no ad stand-ins.
void fillDrawBuffer(std::vector<float>& out, const view::FrameView& frame,
                    const view::Layout& layout, const view::AdControl* ads);

}  // namespace bw::web
