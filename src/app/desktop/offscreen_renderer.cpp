/*
 * Draws the engine's current scene into a block of memory and hands it out as pixels or as a PNG
 * file. The constructor sets up the SDL surface, its software renderer and the scene renderer on
 * top; if SDL refuses, the error text is kept and draw() returns it. pixels() shows what the last
 * draw() left, while writePng() draws afresh first.
 */
#include <SDL.h>

#include "desktop/desktop.h"
#include "desktop/png_io.h"
#include "desktop/scene_renderer.h"
#include "platform/engine.h"
#include "view/ad_control.h"

namespace bw::desktop {

// The software renderer draws into plain memory: no video subsystem, no display.
struct OffscreenSurface {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string error;
    OffscreenSurface(int w, int h) {
        // One 32-bit word a pixel, 0xAARRGGBB, which is how pixels() and writePng() read the
        // memory.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            error = std::string("cannot make an off-screen surface: ") + SDL_GetError();
            return;
        }
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) error = std::string("cannot make a software renderer: ") + SDL_GetError();
    }
    ~OffscreenSurface() {
        // The renderer draws into the surface, so it has to go first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(Engine& engine, OffscreenOptions options)
    : engine_(engine),
      options_(options),
      surface_(std::make_unique<OffscreenSurface>(options.width, options.height)) {
    // After a failure renderer_ stays null; draw() and textures() test for that.
    if (surface_->renderer) {
        renderer_ = std::make_unique<SceneRenderer>(surface_->renderer, engine_);
        renderer_->textures().setFrameBudget(options.rasterBudgetMs);
    }
}

OffscreenRenderer::~OffscreenRenderer() {
    renderer_.reset();  // its textures go before the renderer
    surface_.reset();
}

std::string OffscreenRenderer::draw() {
    if (!renderer_) return surface_->error;
    AdControl ads(engine_, options_.drawAds);
    Layout layout =
        renderer_->layoutFor(options_.width, options_.height, options_.drawAds ? &ads : nullptr);
    DebugInfo debug;
    debug.pointerKnown = true;
    debug.pointer = engine_.input().mousePosition();
    renderer_->drawFrame(layout, options_.drawAds ? &ads : nullptr,
                         options_.debugOverlay ? &debug : nullptr);
    // SDL may queue drawing commands; the flush carries them out, so that the memory holds the
    // finished picture when it is read.
    SDL_RenderFlush(surface_->renderer);
    return {};
}

const SpriteTextures* OffscreenRenderer::textures() const {
    return renderer_ ? &renderer_->textures() : nullptr;
}

SpriteTextures* OffscreenRenderer::textures() {
    return renderer_ ? &renderer_->textures() : nullptr;
}

const uint32_t* OffscreenRenderer::pixels() const {
    return surface_->surface ? static_cast<const uint32_t*>(surface_->surface->pixels) : nullptr;
}

std::string OffscreenRenderer::writePng(const std::string& path) {
    if (auto e = draw(); !e.empty()) return e;
    SDL_Surface* s = surface_->surface;
    SDL_LockSurface(s);
    // SDL's pitch counts bytes and the PNG writer wants pixels: a pitch of 5120 is a stride of
    // 1280.
    std::string e =
        writePngRgb(path, static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
    SDL_UnlockSurface(s);
    return e;
}

}  // namespace bw::desktop
