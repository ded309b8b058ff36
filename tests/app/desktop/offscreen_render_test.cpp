// The off-screen drawing that screenshots use: the render fixture against its reference
// picture, see-through sprites that stay bright, and the placeholder for a missing sprite.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/png_io.h"
#include "platform/camera.h"
#include "platform/engine_host.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"
#include "view/layout.h"

namespace bw::desktop {
using view::computeLayout;
using view::Layout;
using view::PixelRect;

namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(BIKEWORKS_SOURCE_DIR) + "/tests/fixtures/render";

struct Rgb8 {
    int r, g, b;
};
// Pixels are packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte
// is ignored.
Rgb8 rgb(uint32_t p) {
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}
// The largest difference of the three channels, not their sum: 0x102030 against 0x10262b differs
// by 0, 6 and 5, which gives 6.
int channelDiff(uint32_t a, uint32_t b) {
    Rgb8 x = rgb(a), y = rgb(b);
    return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

// The render fixture after its particle burst has spread, with a banner at the bottom.
struct FixtureRun {
    // Declared before the renderer that is built from it, so it is destroyed after it.
    EngineHost engine;
    std::unique_ptr<OffscreenRenderer> renderer;
    std::string error;
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed load is kept in
    // error. The renderer is then still null, and a test must check error before it calls draw().
    FixtureRun() {
        if (auto e = engine.loadContent(kFixture); !e.empty())
            error = e;
        else if (auto e2 = engine.loadSceneNow("RenderTest"); !e2.empty())
            error = e2;
        if (!error.empty()) return;
        BannerHandle b =
            engine.ads().createBanner("render-test", BannerSize::Smart, AdPosition::Bottom);
        engine.ads().loadBanner(b, {});
        engine.ads().showBanner(b);
        OffscreenOptions o;
        o.drawAds = true;
        renderer = std::make_unique<OffscreenRenderer>(engine, o);
        // Forty frames let the particles fly out before anything is drawn; drawing by itself does
        // not step the engine here.
        for (int i = 0; i < 40; ++i) engine.frame();
    }
    // Returns a copy, so that one picture can be kept and compared with a later draw by the same
    // renderer.
    std::vector<uint32_t> draw() {
        EXPECT_EQ(renderer->draw(), "");
        const uint32_t* p = renderer->pixels();
        return {p, p + static_cast<size_t>(renderer->width()) * renderer->height()};
    }
};

// Where the particles fly: their places come from the effects' own random numbers, which depend
// on what else ran in the process, so the comparison leaves this box out and checks it apart.
PixelRect particleBox() {
    // At 100 pixels a unit around the centre (640, 360), the corners are (900, 420) and (1280, 0)
    // on the design surface. Its y runs upwards, so the larger y comes first: a is the top left in
    // the window and b the bottom right, which keeps width and height positive.
    Layout l = computeLayout(1280, 720, AdPosition::Bottom);
    Vec2 a = l.toWindow({640 + 2.6f * 100, 360 + 0.6f * 100});
    Vec2 b = l.toWindow({640 + 6.4f * 100, 360 - 3.6f * 100});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

TEST(OffscreenRender, TheFixtureSceneMatchesItsReferencePicture) {
    FixtureRun run;
    ASSERT_EQ(run.error, "");
    std::vector<uint32_t> px = run.draw();
    const std::string reference = kFixture + "/reference.png";
    // With this variable set, the run writes the reference anew and is reported as skipped, since
    // it has compared nothing.
    if (std::getenv("BIKEWORKS_UPDATE_RENDER_REFERENCE")) {
        ASSERT_EQ(run.renderer->writePng(reference), "");
        GTEST_SKIP() << "wrote " << reference;
    }
    Image ref;
    ASSERT_EQ(readPng(reference, ref), "");
    // The loop below indexes both pictures with a fixed width of 1280, so another size has to stop
    // the test here.
    ASSERT_EQ(ref.width, 1280);
    ASSERT_EQ(ref.height, 720);

    PixelRect box = particleBox();
    constexpr int kTolerance = 12;  // per channel, for rasteriser rounding
    int differing = 0, compared = 0, worst = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            if (box.contains(static_cast<float>(x), static_cast<float>(y))) continue;
            ++compared;
            int d = channelDiff(px[static_cast<size_t>(y) * 1280 + x],
                                ref.pixels[static_cast<size_t>(y) * 1280 + x]);
            worst = std::max(worst, d);
            if (d > kTolerance) ++differing;
        }
    std::cout << differing << " of " << compared << " pixels differ by more than " << kTolerance
              << " (largest difference " << worst << ")\n";
    // One pixel in 2000 may differ: a whole frame of 921600 pixels would allow 460, and a little
    // fewer are allowed with the box left out.
    if (differing > compared / 2000) {
        // The process id keeps test processes that run at the same time from overwriting each
        // other's picture.
        std::string actual = (fs::temp_directory_path() /
                              ("render_test_actual_" + std::to_string(getpid()) + ".png"))
                                 .string();
        run.renderer->writePng(actual);
        ADD_FAILURE() << differing << " pixels differ from " << reference << "; this run drew "
                      << actual;
    }
}

TEST(OffscreenRender, TheParticleBurstIsDrawn) {
    FixtureRun run;
    ASSERT_EQ(run.error, "");
    std::vector<uint32_t> with = run.draw();
    // No engine frame runs between the two draws, so the hidden particles are the only thing that
    // can change the picture.
    run.engine.scene()->findAny("Burst")->setActive(false);
    run.engine.scene()->findAny("Puff")->setActive(false);
    std::vector<uint32_t> without = run.draw();
    PixelRect box = particleBox();
    int changed = 0, outside = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            size_t i = static_cast<size_t>(y) * 1280 + x;
            if (channelDiff(with[i], without[i]) <= 24) continue;
            (box.contains(static_cast<float>(x), static_cast<float>(y)) ? changed : outside)++;
        }
    EXPECT_GT(changed, 2000) << "forty sparks of about 0.3 units";
    EXPECT_EQ(outside, 0) << "particles outside the box the reference comparison leaves out";
}

// A scene made in code around one sprite of our own.
struct OneSprite {
    EngineHost engine;
    // The folder is named by process only, and the destructor removes it, so a process should hold
    // one OneSprite at a time.
    fs::path dir = fs::temp_directory_path() / ("bw_render_" + std::to_string(getpid()));
    GameObject* object = nullptr;
    explicit OneSprite(const std::string& svg, Color background) {
        fs::create_directories(dir);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the catalogue is given its path.
        std::ofstream(dir / "s.svg") << svg;
        engine.sprites().add({"s", (dir / "s.svg").string(), {2, 2}, {0.5f, 0.5f}});
        Scene& scene = engine.newScene("T");
        GameObject* cam = scene.create("CameraRig");
        cam->setLocalPosition({0, 0, -10});
        cam->add<Camera>()->background = background;
        object = scene.create("thing");
        object->add<SpriteView>()->sprite = "s";
        // The scene is finished only after the camera and the sprite are in it, and one frame is
        // run before any test draws.
        engine.finishLoading(scene);
        engine.frame();
    }
    ~OneSprite() { fs::remove_all(dir); }
    uint32_t centre() {
        OffscreenRenderer r(engine);
        EXPECT_EQ(r.draw(), "");
        // Row 360 times the width 1280, plus column 640, is the middle pixel. It is copied out
        // before the renderer goes away.
        return r.pixels()[360 * 1280 + 640];
    }
};

constexpr const char* kHalfWhite =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">)"
    R"(<rect width="200" height="200" fill="#ffffff" fill-opacity="0.5"/></svg>)";

TEST(OffscreenRender, SeeThroughPartsOfASpriteAreNotDarkened) {
    OneSprite s(kHalfWhite, {0, 0, 0, 1});
    Rgb8 c = rgb(s.centre());
    // Half white over black is mid grey; taking cairo's premultiplied pixels as they are would
    // give a quarter.
    EXPECT_NEAR(c.r, 128, 6);
    EXPECT_NEAR(c.g, 128, 6);
    EXPECT_NEAR(c.b, 128, 6);
}

// The view's colour multiplies the sprite's: a view alpha of 0.5 on the half-see-through white
// leaves 0.5 x 0.5 x 255, about 64, and a red tint leaves only the red channel at 128.
TEST(OffscreenRender, AViewsAlphaAndTintApplyToTheSprite) {
    struct Case {
        Color view;
        Rgb8 expected;  // the sprite is half-see-through white over black
    } cases[] = {
        {{1, 1, 1, 1}, {128, 128, 128}},
        {{1, 1, 1, 0.5f}, {64, 64, 64}},
        {{1, 0, 0, 1}, {128, 0, 0}},
        {{1, 1, 1, 3}, {128, 128, 128}},  // alpha above 1 draws as 1
    };
    for (const Case& k : cases) {
        // A new scene for each case; the last one's folder is gone by the time this one is made.
        OneSprite s(kHalfWhite, {0, 0, 0, 1});
        s.object->get<SpriteView>()->color = k.view;
        Rgb8 c = rgb(s.centre());
        EXPECT_NEAR(c.r, k.expected.r, 8)
            << k.view.r << "," << k.view.g << "," << k.view.b << "," << k.view.a;
        EXPECT_NEAR(c.g, k.expected.g, 8);
        EXPECT_NEAR(c.b, k.expected.b, 8);
    }
}

TEST(OffscreenRender, ASpriteTheCatalogueLacksIsAPlaceholderWithOneLogLine) {
    OneSprite s(kHalfWhite, {1, 1, 1, 1});
    std::vector<std::string> errors;
    s.engine.trace().addListener([&](const nlohmann::json& e) {
        if (e["ev"] == "error") errors.push_back(e["text"]);
    });
    s.object->get<SpriteView>()->sprite = "no_such_sprite";
    OffscreenRenderer r(s.engine);
    ASSERT_EQ(r.draw(), "");
    // The second draw meets the same missing sprite again, and the count of one below proves it is
    // not logged on every draw.
    ASSERT_EQ(r.draw(), "");
    // Magenta or near-black, never the white background, over the 1 x 1 unit box.
    int magenta = 0;
    // The square is 80 x 80, or 6400 pixels, around the centre. Only magenta ones are counted, so
    // the bound of 1000 leaves room for the near-black part.
    for (int y = 320; y < 400; ++y)
        for (int x = 600; x < 680; ++x) {
            Rgb8 c = rgb(r.pixels()[y * 1280 + x]);
            if (c.r > 200 && c.g < 40 && c.b > 200) ++magenta;
        }
    EXPECT_GT(magenta, 1000);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no_such_sprite"), std::string::npos);
}

TEST(OffscreenRender, WritesAPngThatReadsBack) {
    // Three different channels make a swap visible: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153,
    // so red and blue exchanged would fail the checks at the end.
    OneSprite s(kHalfWhite, {0.2f, 0.4f, 0.6f, 1});
    OffscreenRenderer r(s.engine);
    std::string path = (s.dir / "shot.png").string();
    // There is no draw() before this, so the colours read back also show that writePng() works on
    // a fresh renderer.
    ASSERT_EQ(r.writePng(path), "");
    Image img;
    ASSERT_EQ(readPng(path, img), "");
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    Rgb8 corner = rgb(img.pixels[0]);
    EXPECT_NEAR(corner.r, 51, 1);
    EXPECT_NEAR(corner.g, 102, 1);
    EXPECT_NEAR(corner.b, 153, 1);
    // A file that cannot be written, here for want of its folder, comes back as a non-empty error
    // text.
    EXPECT_NE(r.writePng((s.dir / "no" / "such" / "dir.png").string()), "");
}

}  // namespace
}  // namespace bw::desktop
