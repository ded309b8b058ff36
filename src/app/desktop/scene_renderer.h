#pragma once
// Draws a frame into an SDL renderer: the letter-boxed game view with the scene's sprites and
// particles, the banner strip, a full-screen ad over everything, and the debug overlay. The
// window and the off-screen screenshots use the same code.
#include <memory>
#include <string>

#include "desktop/sprite_textures.h"
#include "view/draw_list.h"
#include "view/layout.h"
#include "view/palette.h"

struct SDL_Renderer;

namespace bw {
class Engine;
class Scene;
}  // namespace bw

namespace bw::view {
class AdControl;
class MuteIcon;
}  // namespace bw::view

namespace bw::desktop {

using view::AdControl;
using view::DrawQuad;
using view::FrameView;
using view::Layout;
using view::PixelRect;

struct DebugInfo {
    bool pointerKnown = false;
    Vec2 pointer;        // design surface
    double frameMs = 0;  // wall time of the last whole frame
    double logicMs = 0;  // of which the game's steps
    double drawMs = 0;   // of which drawing
    double fps = 0;
};

using view::kBarColour;
using view::Rgb;

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, Engine& engine);

    // The layout of the whole output for the ads' current state.
    Layout layoutFor(int outputWidth, int outputHeight, const AdControl* ads) const;
    // Draws everything. `ads` null: no ads; `debug` null: no overlay; `fullScreenAd` false: the
    // banner alone.
    void drawFrame(const Layout& layout, const AdControl* ads, const DebugInfo* debug,
                   bool fullScreenAd = true);

    // The speaker shown over the game after M (none by default).
    void setMuteIcon(const view::MuteIcon* icon) { muteIcon_ = icon; }

    SpriteTextures& textures() { return textures_; }
    const SpriteTextures& textures() const { return textures_; }

  private:
    void drawQuads(const Layout& layout, const std::vector<DrawQuad>& quads);
    void drawBanner(const Layout& layout);
    void drawFullScreenAd(const Layout& layout, const AdControl& ads);
    void drawDebug(const Layout& layout, const FrameView& view, const DebugInfo& debug);
    // A catalogue sprite stretched over a pixel rectangle; false when the catalogue lacks it.
    bool drawSprite(const std::string& name, const PixelRect& rect);

    SDL_Renderer* renderer_;
    Engine& engine_;
    SpriteTextures textures_;
    // Every sprite of a new scene is put forward to be rasterised ahead at its loaded size.
    void prepareScene();

    const view::MuteIcon* muteIcon_ = nullptr;
    float scale_ = 0;
    // The scene whose sprites were put forward (a scene loaded again at the same address under
    // the same name has its textures already).
    const Scene* preparedScene_ = nullptr;
    std::string preparedName_;
};

}  // namespace bw::desktop
