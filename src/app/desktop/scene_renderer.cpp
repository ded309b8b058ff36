/*
 * Paints a frame of the game with SDL: the scene's quads, the banner and full-screen ads, and a
 * debug overlay. layoutFor() places the game and the banner in the window, and drawFrame() paints
 * with that layout from back to front. Sprites come from a texture cache keyed to the current
 * scale, so a change of scale empties it and has the scene's sprites prepared again. SDL's blend
 * mode, colour and clip are shared state that the helpers set before they draw.
 */
#include "desktop/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "desktop/bitmap_font.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "view/ad_control.h"
#include "view/mute_icon.h"

namespace bw::desktop {

using view::buildFrame;
using view::closeDelay;
using view::computeLayout;
using view::FullScreenAdLayout;
using view::fullScreenAdLayout;
using view::worldToDesign;

namespace {

// Colour parts outside 0..1 are clamped first, as they would wrap round in a byte; 0.5 becomes
// 128.
uint8_t byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void setColour(SDL_Renderer* r, Rgb c, uint8_t a = 255) {
    // Opaque colours overwrite and others blend. The mode and colour stay on the renderer, and
    // drawText after a call here relies on that for its colour.
    SDL_SetRenderDrawBlendMode(r, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, a);
}

void fillRect(SDL_Renderer* r, const PixelRect& p, Rgb c, uint8_t a = 255) {
    setColour(r, c, a);
    SDL_FRect f{p.x, p.y, p.w, p.h};
    SDL_RenderFillRectF(r, &f);
}

// The four strips lie inside the rectangle. They overlap at the corners, which does not show
// because they are opaque.
void outlineRect(SDL_Renderer* r, const PixelRect& p, Rgb c, float width) {
    fillRect(r, {p.x, p.y, p.w, width}, c);
    fillRect(r, {p.x, p.y + p.h - width, p.w, width}, c);
    fillRect(r, {p.x, p.y, width, p.h}, c);
    fillRect(r, {p.x + p.w - width, p.y, width, p.h}, c);
}

SDL_Vertex vertex(float x, float y, SDL_Color c) {
    return {{x, y}, c, {0, 0}};
}

// A filled disc (or, from `from` to `to` turns, a pie slice) as a triangle fan.
void fillDisc(SDL_Renderer* r, float cx, float cy, float radius, Rgb c, float from = 0,
              float to = 1) {
    SDL_Color col{c.r, c.g, c.b, 255};
    // One segment for each pixel of radius in a full turn, and never fewer than 8: radius 40 gives
    // 40 for a disc and 10 for a quarter.
    int n = std::max(8, static_cast<int>(radius * (to - from)));
    std::vector<SDL_Vertex> v;
    v.push_back(vertex(cx, cy, col));
    for (int i = 0; i <= n; ++i) {
        // Turns are counted from the top: 0 gives -90 degrees, the point above the centre, and
        // with y pointing down they run clockwise.
        float a = (from + (to - from) * i / n) * 2 * kPi - kPi / 2;
        v.push_back(vertex(cx + radius * std::cos(a), cy + radius * std::sin(a), col));
    }
    std::vector<int> idx;
    // Vertex 0 is the centre and the rim takes 1 to n + 1, so i + 1 stays within the list at the
    // last triangle.
    for (int i = 1; i <= n; ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// A line of some width, as a quad.
void thickLine(SDL_Renderer* r, Vec2 a, Vec2 b, float width, Rgb c, uint8_t alpha = 255) {
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // A line with no length has no direction, and the division below would be by zero.
    if (len <= 0) return;
    // Half the width, square to the line: a level line of width 4 gets the offset (0, 2), so its
    // corners lie 2 above and 2 below it.
    float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    SDL_Color col{c.r, c.g, c.b, alpha};
    SDL_Vertex v[4] = {vertex(a.x + nx, a.y + ny, col), vertex(b.x + nx, b.y + ny, col),
                       vertex(b.x - nx, b.y - ny, col), vertex(a.x - nx, a.y - ny, col)};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    // Geometry without a texture blends by the renderer's draw mode, so it has to be set for
    // `alpha` to count.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

using view::kAdBadge;
using view::kAdBlock;
using view::kAdBlockDark;
using view::kAdBorder;
using view::kAdCard;
using view::kAdShade;
using view::kAdStrip;
constexpr Rgb kWhite{255, 255, 255};

void adBadge(SDL_Renderer* r, float x, float y, float h) {
    // The size of one font pixel. The badge is nine of them high, a margin of one included above
    // the text: h 30 gives 3, so 27 pixels.
    float px = std::max(1.0f, std::floor(h / 9));
    x = std::round(x), y = std::round(y);
    fillRect(r, {x, y, textWidth("AD", px) + 2 * px, 9 * px}, kAdBadge);
    setColour(r, kWhite);
    drawText(r, "AD", x + px, y + px, px);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Engine& engine)
    : renderer_(renderer), engine_(engine), textures_(renderer, engine) {}

// Without ads, or with no banner up, the game gets a layout that leaves no strip for one.
Layout SceneRenderer::layoutFor(int w, int h, const AdControl* ads) const {
    return computeLayout(static_cast<float>(w), static_cast<float>(h),
                         ads ? ads->bannerSide() : std::nullopt);
}

// The order of painting decides what covers what: the bars, the game with its collider outlines,
// the banner, the full-screen ad, and the line of figures on top.
void SceneRenderer::drawFrame(const Layout& layout, const AdControl* ads, const DebugInfo* debug,
                              bool fullScreenAd) {
    // Sprites are rasterised for the pixels they cover: a new window scale means new textures.
    if (std::fabs(layout.scale() - scale_) > 1e-4f) {
        textures_.clear();
        scale_ = layout.scale();
        // Forgetting the scene makes prepareScene() below run again, this time at the new scale.
        preparedScene_ = nullptr;
    }
    textures_.setViewPixels(static_cast<double>(layout.game.w) * layout.game.h);
    prepareScene();
    setColour(renderer_, kBarColour);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);

    FrameView view = buildFrame(engine_, engine_.scene());
    // Has to come before drawQuads(), which paints whatever the view holds by then.
    if (muteIcon_) muteIcon_->addTo(view, engine_);
    if (!layout.game.empty()) {
        // Sprites that reach past the game's area are cut at its edge instead of spilling over the
        // bars and the banner.
        SDL_Rect clip{static_cast<int>(layout.game.x), static_cast<int>(layout.game.y),
                      static_cast<int>(layout.game.w), static_cast<int>(layout.game.h)};
        SDL_RenderSetClipRect(renderer_, &clip);
        const Color& bg = view.background;
        fillRect(renderer_, layout.game, {byte(bg.r), byte(bg.g), byte(bg.b)});
        drawQuads(layout, view.quads);
        if (debug) drawDebug(layout, view, *debug);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (ads && !layout.banner.empty()) drawBanner(layout);
    if (ads && fullScreenAd && ads->fullScreenUp()) drawFullScreenAd(layout, *ads);
    if (debug) {
        char line[96];
        std::snprintf(line, sizeof line, "FRAME %.1f MS  LOGIC %.1f  DRAW %.1f  %.0f FPS",
                      debug->frameMs, debug->logicMs, debug->drawMs, debug->fps);
        float px = std::max(2.0f, std::round(layout.scale() * 2));
        fillRect(renderer_, {layout.game.x, layout.game.y, textWidth(line, px) + 4 * px, 11 * px},
                 {0, 0, 0}, 160);
        setColour(renderer_, kWhite);
        drawText(renderer_, line, layout.game.x + 2 * px, layout.game.y + 2 * px, px);
    }
    textures_.endFrame();
}

// Asks the texture cache for the sizes the scene will need, once for each scene and scale. The
// name is compared along with the pointer because a new scene can be allocated at the address of
// the old one.
void SceneRenderer::prepareScene() {
    const Scene* scene = engine_.scene();
    if (scene == preparedScene_ && (!scene || scene->name() == preparedName_)) return;
    preparedScene_ = scene;
    preparedName_ = scene ? scene->name() : std::string();
    textures_.dropPrepared();
    // Sizes come in design units and are multiplied by the scale into pixels; the last argument
    // marks sprites that are not axis-aligned.
    for (const view::SpriteSize& s : view::spriteSizes(engine_, scene))
        textures_.prepare(s.sprite, s.width * scale_, s.height * scale_, !s.axisAligned);
}

// Paints the quads in list order, by one of three ways: a copy of a texture already turned in
// pixels, a straight copy for an axis-aligned sprite, or triangles gathered into a batch while the
// texture stays the same. Both kinds of copy flush the batch first, or quads that come earlier in
// the list would land on top.
void SceneRenderer::drawQuads(const Layout& layout, const std::vector<DrawQuad>& quads) {
    const float s = layout.scale();
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    SDL_Texture* batch = nullptr;
    auto flush = [&] {
        if (verts.empty()) return;
        SDL_SetTextureBlendMode(batch, SDL_BLENDMODE_BLEND);
        // Tint and alpha travel in the vertices here, so the texture's own, which a copy may have
        // changed, go back to full.
        SDL_SetTextureColorMod(batch, 255, 255, 255);
        SDL_SetTextureAlphaMod(batch, 255);
        SDL_RenderGeometry(renderer_, batch, verts.data(), static_cast<int>(verts.size()),
                           idx.data(), static_cast<int>(idx.size()));
        verts.clear();
        idx.clear();
    };
    for (const DrawQuad& q : quads) {
        // At least one pixel, so a sprite shrunk to 0.3 of a pixel still asks for a valid texture.
        int tw = std::max(1, static_cast<int>(std::lround(q.textureWidth * s)));
        int th = std::max(1, static_cast<int>(std::lround(q.textureHeight * s)));
        Vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = layout.toWindow(q.corners[i]);
        SDL_Color c{byte(q.color.r), byte(q.color.g), byte(q.color.b), byte(q.color.a)};
        // Compared after rounding to bytes, so a part of 0.999 counts as full.
        const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        if (textures_.turnsInPixels() && (!q.axisAligned || !plain)) {
            flush();
            // The quad's two edges from corner 0. Between them they hold its size, turn and any
            // mirroring.
            Vec2 u{p[1].x - p[0].x, p[1].y - p[0].y}, v{p[3].x - p[0].x, p[3].y - p[0].y};
            // A particle is turned at its emitter's size, one texture a turn for the whole
            // burst, and scaled to its own size as it is copied.
            float k = 1;
            const bool particle = q.batch >= 0;
            if (particle) {
                float edge = std::sqrt(u.x * u.x + u.y * u.y), shared = q.textureWidth * s;
                // A particle 20 pixels wide whose emitter's size is 40 gets k 0.5. Dividing the
                // edges by k asks for the 40-pixel texture, and the copy shrinks it by k. An edge
                // of length zero leaves k at 1.
                if (edge > 0 && shared > 0) k = edge / shared;
            }
            PlacedTexture t = textures_.getTransformed(q.sprite, q.missingName, u.x / k, u.y / k,
                                                       v.x / k, v.y / k, q.color, !particle);
            if (!t.texture) continue;
            // The colour is already in the texture's pixels; setting it again would tint twice.
            if (t.tinted) c = {255, 255, 255, 255};
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t.texture, c.a);
            if (particle) {
                SDL_FRect dst{p[0].x + t.x * k, p[0].y + t.y * k, static_cast<float>(t.width) * k,
                              static_cast<float>(t.height) * k};
                SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
            } else {
                // Sprites other than particles are copied unscaled to whole pixels, so the turned
                // picture is not resampled.
                SDL_Rect dst{static_cast<int>(std::lround(p[0].x + t.x)),
                             static_cast<int>(std::lround(p[0].y + t.y)), t.width, t.height};
                SDL_RenderCopy(renderer_, t.texture, nullptr, &dst);
            }
            continue;
        }
        SDL_Texture* tex = textures_.get(q.sprite, q.missingName, tw, th);
        if (!tex) continue;
        if (q.axisAligned) {
            flush();
            int texW = 0, texH = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
            // Drawn at the size it was rasterised at when that is the size asked for: a plain
            // copy of pixels, the sharpest and, in software, the fastest.
            float w = p[2].x - p[0].x, h = p[2].y - p[0].y;
            SDL_Rect dst{static_cast<int>(std::lround(p[0].x)),
                         static_cast<int>(std::lround(p[0].y)), 0, 0};
            // A width within 0.75 of the texture's takes the texture's own: 100.4 asked of a
            // 100-pixel texture draws 100. Otherwise the right edge is rounded by itself: from
            // 10.4 to 50.6 runs from 10 to 51, 41 wide, so sprites that share an edge meet without
            // a gap.
            dst.w = std::fabs(w - texW) < 0.75f
                        ? texW
                        : std::max(1, static_cast<int>(std::lround(p[2].x)) - dst.x);
            dst.h = std::fabs(h - texH) < 0.75f
                        ? texH
                        : std::max(1, static_cast<int>(std::lround(p[2].y)) - dst.y);
            // User data on a texture is read as a mark that it has no see-through pixels. With
            // full alpha as well, blending can be left out.
            bool opaque = SDL_GetTextureUserData(tex) != nullptr && c.a == 255;
            SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            SDL_RenderCopy(renderer_, tex, nullptr, &dst);
            continue;
        }
        // A flush keeps `batch`, so quads after a copy can carry on with the same texture.
        if (tex != batch) {
            flush();
            batch = tex;
        }
        // Indices count from the start of the shared list: the second quad of a batch starts at
        // vertex 4.
        int base = static_cast<int>(verts.size());
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) verts.push_back({{p[i].x, p[i].y}, c, uv[i]});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The last batch has no later quad to push it out.
    flush();
}

// Draws a sprite by name, stretched to the rectangle. False means nothing was drawn, because the
// name is unknown, the rectangle empty or the texture missing; the ad code then draws plain shapes
// instead.
bool SceneRenderer::drawSprite(const std::string& name, const PixelRect& rect) {
    int id = engine_.sprites().idOf(name);
    if (id < 0 || rect.empty()) return false;
    int w = std::max(1, static_cast<int>(std::lround(rect.w))),
        h = std::max(1, static_cast<int>(std::lround(rect.h)));
    SDL_Texture* tex = textures_.get(id, name, w, h);
    if (!tex) return false;
    SDL_SetTextureBlendMode(tex,
                            SDL_GetTextureUserData(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Rect dst{static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)), w,
                 h};
    SDL_RenderCopy(renderer_, tex, nullptr, &dst);
    return true;
}

void SceneRenderer::drawBanner(const Layout& layout) {
    const PixelRect& strip = layout.banner;
    fillRect(renderer_, strip, kAdStrip);
    // Art 12.8 times as wide as high, unless the strip is narrower: a strip 50 high gets a card
    // 640 wide, centred.
    float h = strip.h, w = std::min(strip.w, h * 12.8f);
    PixelRect card{std::round(strip.x + (strip.w - w) / 2), strip.y, std::round(w), h};
    if (drawSprite("ad_banner", card)) return;
    // Plain neutral drawing where the content has no banner art.
    float m = std::max(2.0f, std::round(h * 0.06f));
    PixelRect inner{card.x + m, card.y + m, card.w - 2 * m, card.h - 2 * m};
    fillRect(renderer_, inner, kAdCard);
    outlineRect(renderer_, inner, kAdBorder, std::max(1.0f, std::round(h * 0.025f)));
    // The parts below are sized as shares of the card, so they keep their places at any banner
    // size.
    float bh = std::round(inner.h * 0.42f);
    adBadge(renderer_, inner.x + bh * 0.4f, inner.y + (inner.h - bh) / 2, bh);
    fillRect(
        renderer_,
        {inner.x + inner.h * 1.6f, inner.y + inner.h * 0.28f, inner.w * 0.45f, inner.h * 0.16f},
        kAdBlock);
    fillRect(renderer_,
             {inner.x + inner.h * 1.6f, inner.y + inner.h * 0.56f, inner.w * 0.3f, inner.h * 0.16f},
             kAdBlock);
    fillRect(renderer_,
             {inner.x + inner.w - inner.h * 2.4f, inner.y + inner.h * 0.22f, inner.h * 2.0f,
              inner.h * 0.56f},
             kAdBlockDark);
}

void SceneRenderer::drawFullScreenAd(const Layout& layout, const AdControl& ads) {
    FullScreenAdLayout a = fullScreenAdLayout(layout.window);
    fillRect(renderer_, layout.window, kAdShade);
    bool video = ads.fullScreenKind() == FullScreenAd::Video;
    bool art = drawSprite(video ? "ad_video" : "ad_interstitial", a.card);
    if (!art) {
        const PixelRect& c = a.card;
        fillRect(renderer_, c, kAdCard);
        outlineRect(renderer_, c, kAdBorder, std::max(2.0f, std::round(c.w / 500)));
        // The card counts as 12.8 units wide: at 1280 pixels a unit is 100, and the media box, 2.8
        // units narrower, is 1000 wide.
        float u = c.w / 12.8f;
        adBadge(renderer_, c.x + 0.4f * u, c.y + 0.4f * u, 0.5f * u);
        PixelRect media{c.x + 1.4f * u, c.y + 1.2f * u, c.w - 2.8f * u, 3.6f * u};
        fillRect(renderer_, media, kAdBlock);
        if (video) {
            // A plain play triangle in grey.
            float cx = media.x + media.w / 2, cy = media.y + media.h / 2, r = 0.7f * u;
            SDL_Color g{kAdBlockDark.r, kAdBlockDark.g, kAdBlockDark.b, 255};
            SDL_Vertex v[3] = {vertex(cx - r * 0.6f, cy - r, g), vertex(cx + r, cy, g),
                               vertex(cx - r * 0.6f, cy + r, g)};
            // With no index list SDL takes the vertices three at a time, here one triangle.
            SDL_RenderGeometry(renderer_, nullptr, v, 3, nullptr, 0);
        }
        fillRect(renderer_, {c.x + 1.4f * u, c.y + 5.2f * u, 6.0f * u, 0.35f * u}, kAdBlock);
        fillRect(renderer_, {c.x + 1.4f * u, c.y + 5.8f * u, 4.0f * u, 0.35f * u}, kAdBlock);
    }
    double delay = closeDelay(ads.fullScreenKind());
    double t = ads.shownFor();
    if (video && !art) {
        fillRect(renderer_, a.progress, kAdBlock);
        // The share of the delay gone by, held at 1 after it: 3 seconds of 12 fill a quarter of
        // the bar.
        float k = static_cast<float>(std::clamp(t / delay, 0.0, 1.0));
        fillRect(renderer_, {a.progress.x, a.progress.y, a.progress.w * k, a.progress.h}, kAdBadge);
    }
    float cx = a.close.x + a.close.w / 2, cy = a.close.y + a.close.h / 2, r = a.close.w / 2;
    // Once the ad may be closed the button takes the place of the countdown, hence the return.
    if (ads.closable()) {
        if (!drawSprite("ad_close", a.close)) {
            fillDisc(renderer_, cx, cy, r, kAdBadge);
            float d = r * 0.45f, lw = std::max(2.0f, r * 0.22f);
            thickLine(renderer_, {cx - d, cy - d}, {cx + d, cy + d}, lw, kWhite);
            thickLine(renderer_, {cx - d, cy + d}, {cx + d, cy - d}, lw, kWhite);
        }
        return;
    }
    // The countdown: a grey ring that empties, and the seconds left.
    float left = static_cast<float>(std::clamp(1.0 - t / delay, 0.0, 1.0));
    fillDisc(renderer_, cx, cy, r, kAdBorder);
    // The slice still to run ends at the top: with a quarter left it goes from 0.75 to 1, the
    // upper left. The smaller disc drawn next covers its middle and leaves a ring.
    fillDisc(renderer_, cx, cy, r, kAdBadge, 1 - left, 1);
    fillDisc(renderer_, cx, cy, r * 0.78f, kAdCard);
    // Rounded up, so 2.3 seconds left show as 3. The tiny amount taken off keeps a rest of
    // 3.0000001 from showing as 4, and the max below keeps 0 from showing before the button comes.
    int secs = static_cast<int>(std::ceil(delay - t - 1e-6));
    std::string digits = std::to_string(std::max(secs, 1));
    float px = std::max(1.0f, std::round(r / 7));
    setColour(renderer_, kAdBadge);
    // Centred on the ring: half the text's width to the left, and 3.5 font pixels up.
    drawText(renderer_, digits, cx - textWidth(digits, px) / 2, cy - 3.5f * px, px);
}

// Outlines the colliders of active objects, then lists by the pointer the names of those under it.
// It needs a scene, and for the names a known pointer and a main camera as well.
void SceneRenderer::drawDebug(const Layout& layout, const FrameView& view, const DebugInfo& debug) {
    const Scene* scene = engine_.scene();
    if (!scene) return;
    for (GameObject* o : scene->ordered()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (BoxCollider* box : o->getAll<BoxCollider>()) {
            if (!box->enabled()) continue;
            Mat4 m = o->worldMatrix();
            Vec3 c = box->center, h = box->size * 0.5f;
            // The front outline of the box at the depth of its centre, in the object's own space;
            // the world matrix adds position, turn and scale, so a turned box is drawn turned.
            const Vec3 local[4] = {{c.x - h.x, c.y - h.y, c.z},
                                   {c.x + h.x, c.y - h.y, c.z},
                                   {c.x + h.x, c.y + h.y, c.z},
                                   {c.x - h.x, c.y + h.y, c.z}};
            Vec2 p[4];
            for (int i = 0; i < 4; ++i)
                p[i] = layout.toWindow(worldToDesign(view, m.transformPoint(local[i])));
            // Triggers are orange, other colliders green.
            Rgb colour = box->isTrigger ? Rgb{255, 150, 40} : Rgb{60, 230, 90};
            for (int i = 0; i < 4; ++i) thickLine(renderer_, p[i], p[(i + 1) % 4], 2, colour, 220);
        }
    }
    if (!debug.pointerKnown) return;
    Camera* cam = scene->mainCamera();
    if (!cam) return;
    std::string names;
    // The ray goes through the pointer's place on the design surface, and the names follow the
    // order in which the hits are returned.
    for (const RayHit& hit : engine_.physics().raycastAll(*scene, cam->screenRay(debug.pointer))) {
        if (!names.empty()) names += " / ";
        names += hit.collider->object().name();
    }
    if (names.empty()) return;
    float px = std::max(2.0f, std::round(layout.scale() * 2));
    Vec2 at = layout.toWindow(debug.pointer);
    // Near the right edge the label moves left until its box, the text and 4 font pixels of
    // padding, ends at the edge of the game.
    float x = std::min(at.x + 14, layout.game.x + layout.game.w - textWidth(names, px) - 4 * px);
    float y = at.y + 14;
    fillRect(renderer_, {x, y, textWidth(names, px) + 4 * px, 11 * px}, {0, 0, 0}, 170);
    setColour(renderer_, {255, 240, 120});
    drawText(renderer_, names, x + 2 * px, y + 2 * px, px);
}

}  // namespace bw::desktop
