// The sprite textures of the software renderer: every sprite we ship, from a pixel to a large
// close-up, drawn turned and mirrored all the way round with no failure and no placeholder; a
// sprite that fails at one size spoils no other; and the turning of rasters itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/sprite_raster.h"
#include "desktop/sprite_textures.h"
#include "platform/camera.h"
#include "platform/engine_host.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw::desktop {
namespace {

namespace fs = std::filesystem;
const std::string kSource = BIKEWORKS_SOURCE_DIR;
const std::string kRenderSprites = kSource + "/tests/fixtures/render/sprites";
constexpr int kTurns = 24;  // 0 to 345 degrees by 15

// A scene of sprite views, one for each turn plain and one for each turn mirrored and tinted, in
// a grid over the view, all showing the same sprite at the same size.
struct TurnGrid {
    EngineHost engine;
    std::vector<SpriteView*> views;
    std::vector<std::string> errors;
    std::unique_ptr<OffscreenRenderer> renderer;

    TurnGrid() {
        engine.trace().addListener([this](const nlohmann::json& e) {
            if (e["ev"] == "error") errors.push_back(e["text"]);
        });
    }
    // Call once the catalogue is filled.
    void build() {
        Scene& scene = engine.newScene("Turns");
        GameObject* cam = scene.create("CameraRig");
        cam->setLocalPosition({0, 0, -10});
        cam->add<Camera>()->background = {1, 1, 1, 1};
        for (int i = 0; i < 2 * kTurns; ++i) {
            GameObject* o = scene.create("cell" + std::to_string(i));
            const int turn = i % kTurns;
            const bool mirrored = i >= kTurns;
            o->setLocalPosition({-5.6f + 1.6f * static_cast<float>(turn % 8),
                                 2.4f - 1.6f * static_cast<float>(turn / 8) - (mirrored ? 0.8f : 0),
                                 0});
            o->setLocalEuler({0, 0, 15.0f * static_cast<float>(turn)});
            if (mirrored) o->setLocalScale({-1, 1, 1});
            auto* v = o->add<SpriteView>();
            if (mirrored) v->color = {1, 0.6f, 0.3f, 0.7f};
            views.push_back(v);
        }
        engine.finishLoading(scene);
        renderer = std::make_unique<OffscreenRenderer>(engine);
    }
    // Draws the sprite with its longer side `pixels` long; returns the placeholder pixels seen.
    int draw(const SpriteInfo& sprite, float pixels) {
        float longer = std::max(sprite.size.x, sprite.size.y);
        Vec2 size{sprite.size.x / longer * pixels / 100, sprite.size.y / longer * pixels / 100};
        for (SpriteView* v : views) {
            v->sprite = sprite.name;
            v->setSize(size);
        }
        engine.frame();
        EXPECT_EQ(renderer->draw(), "");
        const uint32_t* p = renderer->pixels();
        int magenta = 0;
        for (int i = 0; i < renderer->width() * renderer->height(); ++i)
            magenta += (p[i] & 0xffffff) == 0xff00ff;
        return magenta;
    }
    int placeholders() const { return renderer->textures()->counters().placeholders; }
};

// Each catalogue folder of the game, and the render fixture's, one test each. (Other fixtures
// may hold broken sprites on purpose.)
std::vector<std::string> catalogueFolders() {
    std::vector<std::string> folders;
    for (const std::string& root :
         {kSource + "/assets/sprites", kSource + "/tests/fixtures/render/sprites"})
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.path().filename() == "catalogue.json")
                folders.push_back(fs::relative(e.path().parent_path(), kSource).string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

class EveryCatalogue : public testing::TestWithParam<std::string> {};

TEST_P(EveryCatalogue, EverySpriteDrawsAtEverySizeAndTurn) {
    // Pixels along the sprite's longer side, from a speck to a close-up.
    const float sizes[] = {1, 3, 10, 23, 64, 150, 260};
    TurnGrid grid;
    ASSERT_EQ(grid.engine.sprites().load(kSource + "/" + GetParam()), "");
    ASSERT_GT(grid.engine.sprites().size(), 0u);
    grid.build();
    for (const SpriteInfo& sprite : grid.engine.sprites().all())
        for (float px : sizes) {
            EXPECT_EQ(grid.draw(sprite, px), 0) << sprite.name << " at " << px << " pixels";
            if (!grid.errors.empty()) {
                ADD_FAILURE() << sprite.name << " at " << px << " pixels: " << grid.errors[0];
                grid.errors.clear();
            }
        }
    EXPECT_EQ(grid.placeholders(), 0);
}

INSTANTIATE_TEST_SUITE_P(SpriteTextures, EveryCatalogue, testing::ValuesIn(catalogueFolders()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A sprite drawn at size after size (a zoom) keeps only a few screenfuls of textures once the
// zoom is over, not as many as the renderer will take.
TEST(SpriteTextures, TexturesKeptAreBoundedByTheView) {
    TurnGrid grid;
    ASSERT_EQ(grid.engine.sprites().load(kRenderSprites), "");
    grid.build();
    const SpriteInfo* sprite = grid.engine.sprites().find("t_gear");
    ASSERT_TRUE(sprite);
    size_t most = 0;
    for (int px = 100; px <= 400; px += 10) {
        grid.draw(*sprite, static_cast<float>(px));
        most = std::max(most, grid.renderer->textures()->bytes());
    }
    const size_t view = static_cast<size_t>(grid.renderer->width()) * grid.renderer->height() * 4;
    const size_t budget = grid.renderer->textures()->budgetBytes();
    EXPECT_LE(budget, 12 * view);
    EXPECT_GT(most, budget) << "the zoom should go over the budget";
    // Back at one size: what the zoom left goes, down to the budget.
    for (int i = 0; i < 3; ++i) grid.draw(*sprite, 100);
    EXPECT_LE(grid.renderer->textures()->bytes(), budget);
}

// librsvg cannot draw a document with no size, at any size: the sprite is the placeholder, and
// each size is tried once and said so; a failure at one size marks nothing for the others.
TEST(SpriteTextures, ASpriteThatFailsAtOneSizeIsTriedAfreshAtOthers) {
    fs::path dir = fs::temp_directory_path() / ("bw_sprite_fail_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "sizeless.svg";
    std::ofstream(file)
        << R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)";
    TurnGrid grid;
    grid.engine.sprites().add({"sizeless", file.string(), {1, 1}, {0.5f, 0.5f}});
    grid.build();
    const SpriteInfo& sprite = *grid.engine.sprites().find("sizeless");
    auto linesFor = [&](const std::string& size) {
        int n = 0;
        for (const std::string& e : grid.errors) {
            EXPECT_EQ(e.find("catalogue"), std::string::npos) << e;
            n += e.find(size) != std::string::npos;
        }
        return n;
    };

    EXPECT_GT(grid.draw(sprite, 40), 0);
    ASSERT_FALSE(grid.errors.empty());
    const std::string& line = grid.errors[0];
    for (const std::string& part : {std::string("'sizeless'"), file.string(),
                                    std::string("40 x 40 pixels"), std::string("viewBox")})
        EXPECT_NE(line.find(part), std::string::npos) << part << " missing from: " << line;
    EXPECT_EQ(linesFor("40 x 40 pixels"), 1);

    // The same size again: no new attempt, no new line. Another size: tried afresh.
    grid.draw(sprite, 40);
    EXPECT_EQ(linesFor("40 x 40 pixels"), 1);
    EXPECT_GT(grid.draw(sprite, 57), 0);
    EXPECT_EQ(linesFor("57 x 57 pixels"), 1);
    fs::remove_all(dir);
}

// What a scene holds hidden is rasterised in the time after a frame, at the size its object
// gives it: the frame that first shows it has it at hand. Wheels that spin have their next turns
// made the same way, each its own.
TEST(SpriteTextures, WhatCanBeKnownIsRasterisedAheadOfTheFrameThatShowsIt) {
    EngineHost engine;
    ASSERT_EQ(engine.sprites().load(kRenderSprites), "");
    Scene& scene = engine.newScene("Ahead");
    GameObject* cam = scene.create("CameraRig");
    cam->setLocalPosition({0, 0, -10});
    cam->add<Camera>();
    scene.create("shown")->add<SpriteView>()->sprite = "t_box";
    GameObject* panel = scene.create("panel");
    panel->setLocalScale({2, 1.5f, 1});
    panel->setActive(false);
    GameObject* card = scene.create("card", panel);
    card->add<SpriteView>()->sprite = "t_bar";
    GameObject* wheel = scene.create("wheel");
    wheel->setLocalPosition({3, 0, 0});
    wheel->add<SpriteView>()->sprite = "t_gear";
    GameObject* otherWheel = scene.create("other wheel");
    otherWheel->setLocalPosition({-3, 0, 0});
    otherWheel->add<SpriteView>()->sprite = "t_gear";
    engine.finishLoading(scene);
    OffscreenRenderer renderer(engine, {.rasterBudgetMs = kWindowRasterBudgetMs});
    SpriteTextures& textures = *renderer.textures();
    auto drawAt = [&](float degrees) {
        wheel->setLocalEuler({0, 0, degrees});
        otherWheel->setLocalEuler({0, 0, degrees + 30});
        engine.frame();
        ASSERT_EQ(renderer.draw(), "");
    };

    drawAt(10);
    const int shownFirst = textures.counters().rasterised;
    EXPECT_EQ(textures.counters().rasterisedAhead, 0);
    drawAt(13);  // turned by 3 degrees: the next turn, 16, is foreseen
    ASSERT_TRUE(textures.workAhead());
    textures.rasteriseAhead(1000);
    EXPECT_FALSE(textures.workAhead());
    EXPECT_EQ(textures.counters().rasterisedAhead, 1) << "the hidden card";
    EXPECT_EQ(textures.counters().turnedAhead, 2) << "the wheels at 16 and 46 degrees";

    const SpriteTextures::Counters before = textures.counters();
    panel->setActive(true);
    drawAt(16);
    EXPECT_EQ(textures.counters().rasterised, before.rasterised) << "first drawn " << shownFirst;
    EXPECT_EQ(textures.counters().turned, before.turned);
    EXPECT_EQ(textures.counters().placeholders, 0);
}

// A 2 x 1 raster, red then blue, turned onto whole pixels: where each colour lands.
TEST(SpriteRaster, TurnsAndMirrorsPutPixelsWhereTheyBelong) {
    Raster src;
    src.width = 2;
    src.height = 1;
    src.pixels = {0xffff0000u, 0xff0000ffu};
    struct Case {
        const char* what;
        float x, y, ux, uy, vx, vy;
        int width, height;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"upright", 0, 0, 2, 0, 0, 1, 2, 1, {0xffff0000u, 0xff0000ffu}},
        {"a half turn", 2, 1, -2, 0, 0, -1, 2, 1, {0xff0000ffu, 0xffff0000u}},
        {"a quarter turn clockwise on screen", 1, 0, 0, 2, -1, 0, 1, 2, {0xffff0000u, 0xff0000ffu}},
        {"mirrored", 2, 0, -2, 0, 0, 1, 2, 1, {0xff0000ffu, 0xffff0000u}},
    };
    for (const Case& c : cases) {
        Raster out = transformRaster(src, c.x, c.y, c.ux, c.uy, c.vx, c.vy, c.width, c.height);
        ASSERT_EQ(out.pixels.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < out.pixels.size(); ++i)
            EXPECT_EQ(out.pixels[i], c.expected[i]) << c.what << ", pixel " << i;
    }
}

}  // namespace
}  // namespace bw::desktop
