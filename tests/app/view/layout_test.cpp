// The game view in the window: letter-boxed at 16:9, beside the banner strip, and window pixels
// mapped to the design surface through it.
#include <gtest/gtest.h>

#include <optional>

#include "view/layout.h"

namespace bw::view {
namespace {

// Checks how computeLayout divides a window into the 16:9 game view and the banner strip, and how
// the resulting Layout maps points between window and design surface. A table gives exact
// rectangles for chosen windows; two further tests check the mapping both ways and that view and
// strip never overlap. Window y grows downwards, design y upwards.
struct LayoutCase {
    const char* what;
    float w, h;
    // No value means no banner; the strip expected is then the zero rectangle.
    std::optional<AdPosition> banner;
    PixelRect game;
    PixelRect strip;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, PlacesTheGameViewAndTheStrip) {
    const LayoutCase& c = GetParam();
    Layout l = computeLayout(c.w, c.h, c.banner);
    EXPECT_EQ(l.game, c.game) << c.what << ": game " << l.game.x << "," << l.game.y << " "
                              << l.game.w << "x" << l.game.h;
    EXPECT_EQ(l.banner, c.strip) << c.what << ": strip " << l.banner.x << "," << l.banner.y << " "
                                 << l.banner.w << "x" << l.banner.h;
}

// With the bottom banner, the 86 pixel strip leaves 720 - 86 = 634 of height; 634 * 16 / 9 gives a
// width of 1127, and half of the 153 left over, cut to 76, is the x. In the tall window the strip
// leaves 924, so the full 720 fits, centred at (924 - 720) / 2 = 102.
INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutTable,
    ::testing::Values(
        LayoutCase{"design size", 1280, 720, std::nullopt, {0, 0, 1280, 720}, {}},
        LayoutCase{"wider: bars left and right", 1600, 720, std::nullopt, {160, 0, 1280, 720}, {}},
        LayoutCase{
            "taller: bars above and below", 1280, 1024, std::nullopt, {0, 152, 1280, 720}, {}},
        LayoutCase{"bottom banner takes its strip",
                   1280,
                   720,
                   AdPosition::Bottom,
                   {76, 0, 1127, 634},
                   {0, 634, 1280, 86}},
        LayoutCase{"top banner pushes the view down",
                   1280,
                   720,
                   AdPosition::Top,
                   {76, 86, 1127, 634},
                   {0, 0, 1280, 86}},
        LayoutCase{"a tall window has room for both",
                   1280,
                   1024,
                   AdPosition::Bottom,
                   {0, 102, 1280, 720},
                   {0, 1024 - 100, 1280, 100}}));

TEST(Layout, MapsWindowPixelsToTheDesignSurfaceWithYUp) {
    // At scale 1 a point maps to (px - 160, 720 - py), so 80 on the left bar gives -80: points
    // outside are not clamped.
    Layout l = computeLayout(1600, 720, std::nullopt);  // the view spans x 160..1440
    struct {
        float px, py;
        Vec2 design;
    } cases[] = {
        {160, 720, {0, 0}},      // bottom left of the view
        {1440, 0, {1280, 720}},  // top right
        {800, 360, {640, 360}},  // centre
        {80, 360, {-80, 360}},   // on a bar: outside the surface
    };
    for (auto& c : cases) {
        Vec2 d = l.toDesign(c.px, c.py);
        EXPECT_FLOAT_EQ(d.x, c.design.x) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(d.y, c.design.y) << c.px << "," << c.py;
        Vec2 back = l.toWindow(d);
        EXPECT_FLOAT_EQ(back.x, c.px);
        EXPECT_FLOAT_EQ(back.y, c.py);
    }
}

TEST(Layout, TheStripIsNeverPartOfTheGameView) {
    for (float h : {360.0f, 720.0f, 1080.0f})
        for (auto side : {AdPosition::Top, AdPosition::Bottom}) {
            // The window is exactly 16:9, so there are no bars to hold the strip and the view has
            // to shrink for it.
            Layout l = computeLayout(h * 16 / 9, h, side);
            float top = l.game.y, bottom = l.game.y + l.game.h;
            float stripTop = l.banner.y, stripBottom = l.banner.y + l.banner.h;
            // One may end exactly where the other starts, as at y 634 in the table.
            EXPECT_TRUE(bottom <= stripTop || top >= stripBottom) << h;
            EXPECT_GT(l.banner.h, 0) << h;
        }
}

}  // namespace
}  // namespace bw::view
