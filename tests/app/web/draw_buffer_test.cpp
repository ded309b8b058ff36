// The frame handed to the page: quads placed in output pixels through the letterbox, rasterised
// at their size on the screen, and the ad stand-ins' state where the page draws them.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "view/ad_control.h"
#include "web/draw_buffer.h"

namespace bw::web {
namespace {

view::FrameView oneQuad() {
    view::FrameView frame;
    frame.background = {0.25f, 0.5f, 0.75f, 1};
    view::DrawQuad q;
    q.sprite = 3;
    // 100 x 50 design pixels with its top-left corner at (100, 700): y up on the design surface.
    q.corners[0] = {100, 700};
    q.corners[1] = {200, 700};
    q.corners[2] = {200, 650};
    q.corners[3] = {100, 650};
    q.color = {1, 0.5f, 1, 0.25f};
    q.textureWidth = 100;
    q.textureHeight = 50;
    frame.quads.push_back(q);
    return frame;
}

TEST(DrawBuffer, QuadsArePlacedInOutputPixelsThroughTheLetterbox) {
    // 1600 x 720: bars of 160 pixels left and right, a view at scale 1.
    view::Layout layout = view::computeLayout(1600, 720, std::nullopt);
    std::vector<float> out;
    fillDrawBuffer(out, oneQuad(), layout, nullptr);
    ASSERT_EQ(out.size(), static_cast<size_t>(slot::kHeader + slot::kQuad));
    EXPECT_EQ(out[slot::kQuadCount], 1);
    EXPECT_EQ(out[slot::kBackground + 2], 0.75f);
    EXPECT_EQ(out[slot::kGame], 160);
    EXPECT_EQ(out[slot::kGame + 2], 1280);
    EXPECT_EQ(out[slot::kBanner + 2], 0) << "no banner";
    EXPECT_EQ(out[slot::kAdKind], 0);
    const float* q = out.data() + slot::kHeader;
    EXPECT_EQ(q[slot::kSprite], 3);
    const float corners[8] = {260, 20, 360, 20, 360, 70, 260, 70};  // y down on the canvas
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(q[slot::kCorners + i], corners[i], 1e-3) << i;
    EXPECT_EQ(q[slot::kColor + 1], 0.5f);
    EXPECT_EQ(q[slot::kColor + 3], 0.25f);

    // A 2560 x 1440 canvas (a sharp screen): twice the pixels to rasterise.
    fillDrawBuffer(out, oneQuad(), view::computeLayout(2560, 1440, std::nullopt), nullptr);
    EXPECT_FLOAT_EQ(out[slot::kHeader + slot::kRaster], 200);
    EXPECT_FLOAT_EQ(out[slot::kHeader + slot::kRaster + 1], 100);
}

TEST(DrawBuffer, AFullScreenAdIsDescribedForThePageToDraw) {
    Engine engine;
    view::AdControl ads(engine, true);
    view::Layout layout = view::computeLayout(1280, 720, std::nullopt);
    engine.ads().showFullScreen(FullScreenAd::Video);
    std::vector<float> out;
    fillDrawBuffer(out, {}, layout, &ads);
    EXPECT_EQ(out[slot::kAdKind], 2);
    EXPECT_EQ(out[slot::kAdCloseDelay], 5);
    EXPECT_EQ(out[slot::kAdClosable], 0);
    view::FullScreenAdLayout a = view::fullScreenAdLayout(layout.window);
    EXPECT_EQ(out[slot::kAdClose], a.close.x);
    EXPECT_EQ(out[slot::kAdClose + 2], a.close.w);
    for (int i = 0; i < 5 * 60; ++i) engine.frame();
    fillDrawBuffer(out, {}, layout, &ads);
    EXPECT_EQ(out[slot::kAdClosable], 1) << "closable within 5 s";
}

}  // namespace
}  // namespace bw::web
