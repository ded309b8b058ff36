#include "desktop/sprite_textures.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "view/draw_list.h"
#include "platform/engine.h"

namespace bw::desktop {

using view::kMissingSprite;
using view::kSoftDot;

namespace {
// Texture memory kept before old sizes are dropped.
constexpr size_t kBudgetBytes = 192u << 20;
// Largest side rasterised; bigger draws are scaled up from it.
constexpr int kMaxSide = 4096;
// Textures up to this many pixels take their tint into the pixels.
constexpr int kTintedMaxPixels = 256 * 256;
// Small sprites (particles) rasterise in no time: they never wait for the frame budget.
constexpr float kAlwaysRasterisedPixels = 64 * 64;

bool intrinsicSize(RsvgHandle* handle, gdouble& iw, gdouble& ih, std::string& error) {
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih) || iw <= 0 || ih <= 0) {
        gboolean hasW, hasH, hasViewBox;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &w, &hasH, &h, &hasViewBox, &viewBox);
        if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) {
            error = "no size and no viewBox";
            return false;
        }
        iw = viewBox.width;
        ih = viewBox.height;
    }
    return true;
}

// Rasterises into cairo's premultiplied ARGB32 through a matrix from the document's own units.
bool renderHandleWith(RsvgHandle* handle, int width, int height, const cairo_matrix_t* m,
                      std::vector<uint32_t>& out, std::string& error) {
    gdouble iw = 0, ih = 0;
    if (!intrinsicSize(handle, iw, ih, error)) return false;
    out.assign(static_cast<size_t>(width) * height, 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.data()),
                                            CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    if (m) {
        cairo_matrix_t unit;  // document units to the unit square
        cairo_matrix_init_scale(&unit, 1 / iw, 1 / ih);
        cairo_matrix_t full;
        cairo_matrix_multiply(&full, &unit, m);
        cairo_transform(cr, &full);
    } else {
        cairo_scale(cr, width / iw, height / ih);
    }
    RsvgRectangle viewport{0, 0, iw, ih};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (!ok) error = err ? err->message : "librsvg could not draw it";
    if (err) g_error_free(err);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return ok;
}

// Stretched to width x height.
bool renderHandle(RsvgHandle* handle, int width, int height, std::vector<uint32_t>& out,
                  std::string& error) {
    return renderHandleWith(handle, width, height, nullptr, out, error);
}

bool allOpaque(const std::vector<uint32_t>& px) {
    for (uint32_t p : px)
        if ((p >> 24) != 255) return false;
    return true;
}
}  // namespace

void unpremultiply(uint32_t* px, int width, int height, int stride) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t& p = px[y * stride + x];
            uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            uint32_t r = ((p >> 16) & 0xff) * 255 / a, g = ((p >> 8) & 0xff) * 255 / a,
                     b = (p & 0xff) * 255 / a;
            p = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) |
                std::min(b, 255u);
        }
    // One ring of colour around the shape, for bilinear filtering.
    std::vector<uint32_t> src(px, px + static_cast<size_t>(height - 1) * stride + width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (src[y * stride + x] >> 24) continue;
            uint32_t sr = 0, sg = 0, sb = 0, n = 0;
            const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                uint32_t q = src[ny * stride + nx];
                if (!(q >> 24)) continue;
                sr += (q >> 16) & 0xff, sg += (q >> 8) & 0xff, sb += q & 0xff, ++n;
            }
            if (n) px[y * stride + x] = ((sr / n) << 16) | ((sg / n) << 8) | (sb / n);
        }
}

std::vector<uint32_t> rasteriseSvg(const std::string& file, int width, int height,
                                   std::string& error) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!handle) {
        error = err ? err->message : "cannot be read";
        if (err) g_error_free(err);
        return {};
    }
    std::vector<uint32_t> out;
    if (!renderHandle(handle, width, height, out, error)) out.clear();
    g_object_unref(handle);
    if (!out.empty()) unpremultiply(out.data(), width, height, width);
    return out;
}

int sizeBucket(int pixels) {
    if (pixels <= 32) return pixels;
    return 32 + static_cast<int>(std::lround(std::log(pixels / 32.0) / std::log(1.03)));
}

float bucketSize(int bucket) {
    if (bucket <= 32) return static_cast<float>(bucket);
    return static_cast<float>(32.0 * std::pow(1.03, bucket - 32));
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, Engine& engine)
    : renderer_(renderer), engine_(engine) {}

SpriteTextures::~SpriteTextures() {
    clear();
    for (auto& [id, h] : handles_) g_object_unref(h);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (softDot_) SDL_DestroyTexture(softDot_);
}

void SpriteTextures::clear() {
    for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
    textures_.clear();
    for (auto& [key, e] : placed_) SDL_DestroyTexture(e.placed.texture);
    placed_.clear();
    bytes_ = 0;
}

void SpriteTextures::endFrame() {
    ++frame_;
    spentMs_ = 0;
    if (bytes_ > kBudgetBytes) dropOldest();
}

void SpriteTextures::dropOldest() {
    // Oldest first, down to three quarters of the budget; what the last frame used stays.
    std::vector<std::pair<uint64_t, int>> order;  // last use, index into the lists below
    std::vector<std::tuple<int, int, int>> plain;
    std::vector<std::tuple<int, int, int, int, int, int>> turned;
    for (auto& [key, e] : textures_) {
        order.emplace_back(e.lastUsed, static_cast<int>(plain.size()));
        plain.push_back(key);
    }
    for (auto& [key, e] : placed_) {
        order.emplace_back(e.lastUsed, -1 - static_cast<int>(turned.size()));
        turned.push_back(key);
    }
    std::sort(order.begin(), order.end());
    for (auto& [used, i] : order) {
        if (bytes_ <= kBudgetBytes * 3 / 4 || used + 1 >= frame_) break;
        if (i >= 0) {
            auto it = textures_.find(plain[i]);
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            textures_.erase(it);
        } else {
            auto it = placed_.find(turned[-1 - i]);
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.placed.texture);
            placed_.erase(it);
        }
    }
}

SDL_Texture* SpriteTextures::makeTexture(const uint32_t* pixels, int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* SpriteTextures::placeholder() {
    if (!placeholder_) {
        // Magenta and black squares: plainly not game art.
        constexpr int n = 16;
        std::vector<uint32_t> px(n * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
                bool light = ((x / 4) + (y / 4)) % 2 == 0;
                px[y * n + x] = edge ? 0xffff00ffu : (light ? 0xffff00ffu : 0xff200020u);
            }
        placeholder_ = makeTexture(px.data(), n, n);
        if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

SDL_Texture* SpriteTextures::softDot() {
    if (!softDot_) {
        constexpr int n = 64;
        std::vector<uint32_t> px(n * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                a = a * a * (3 - 2 * a);  // smooth falloff to the rim
                px[y * n + x] = (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | 0xffffffu;
            }
        softDot_ = makeTexture(px.data(), n, n);
    }
    return softDot_;
}

RsvgHandle* SpriteTextures::handleFor(int sprite) {
    if (auto it = handles_.find(sprite); it != handles_.end()) return it->second;
    if (broken_.count(sprite)) return nullptr;
    const SpriteInfo* info = engine_.sprites().get(sprite);
    if (!info) return nullptr;
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(info->file.c_str(), &err);
    if (!h) {
        broken_.insert(sprite);
        engine_.log().error("sprite '" + info->name + "': " + info->file + ": " +
                            (err ? err->message : "cannot be read") + "; drawn as a placeholder");
        if (err) g_error_free(err);
        return nullptr;
    }
    handles_[sprite] = h;
    return h;
}

SDL_Texture* SpriteTextures::get(int sprite, const std::string& missingName, int width,
                                 int height) {
    if (sprite == kSoftDot) return softDot();
    if (sprite < 0) {
        if (reported_.insert(missingName).second)
            engine_.log().error("sprite '" + missingName +
                                "' is not in the catalogue; drawn as a placeholder");
        return placeholder();
    }
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    auto key = std::make_tuple(sprite, sizeBucket(width), sizeBucket(height));
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (broken_.count(sprite)) return placeholder();
    if (overBudget() && width * height > kAlwaysRasterisedPixels) {
        // The nearest size this sprite already has, stretched for now.
        auto best = textures_.end();
        int bestDistance = 0;
        for (auto it = textures_.lower_bound(std::make_tuple(sprite, INT32_MIN, INT32_MIN));
             it != textures_.end() && std::get<0>(it->first) == sprite; ++it) {
            int d = std::abs(std::get<1>(it->first) - std::get<1>(key)) +
                    std::abs(std::get<2>(it->first) - std::get<2>(key));
            if (best == textures_.end() || d < bestDistance) best = it, bestDistance = d;
        }
        if (best != textures_.end()) {
            best->second.lastUsed = frame_;
            return best->second.texture;
        }
    }
    RsvgHandle* h = handleFor(sprite);
    if (!h) return placeholder();
    std::vector<uint32_t> px;
    std::string error;
    auto started = std::chrono::steady_clock::now();
    bool rendered = renderHandle(h, width, height, px, error);
    spentMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (!rendered) {
        broken_.insert(sprite);
        engine_.log().error("sprite '" + engine_.sprites().get(sprite)->name + "': " + error +
                            "; drawn as a placeholder");
        return placeholder();
    }
    unpremultiply(px.data(), width, height, width);
    SDL_Texture* t = makeTexture(px.data(), width, height);
    if (!t) return placeholder();
    // An opaque sprite (a backdrop) is copied without blending: much the fastest in software.
    if (allOpaque(px)) SDL_SetTextureUserData(t, const_cast<char*>("opaque"));
    ++rasterised_;
    size_t bytes = static_cast<size_t>(width) * height * 4;
    textures_[key] = {t, bytes, frame_};
    bytes_ += bytes;
    return t;
}

PlacedTexture SpriteTextures::getTransformed(int sprite, const std::string& missingName, float ux,
                                             float uy, float vx, float vy, const Color& colour) {
    float w = std::sqrt(ux * ux + uy * uy);
    if (sprite == kMissingSprite || broken_.count(sprite)) {
        // The placeholder fills the quad's bounding box.
        PlacedTexture p;
        p.texture = get(kMissingSprite,
                        sprite >= 0 ? engine_.sprites().get(sprite)->name : missingName, 1, 1);
        p.x = std::min({0.0f, ux, vx, ux + vx});
        p.y = std::min({0.0f, uy, vy, uy + vy});
        p.width = std::max(1, static_cast<int>(std::lround(std::fabs(ux) + std::fabs(vx))));
        p.height = std::max(1, static_cast<int>(std::lround(std::fabs(uy) + std::fabs(vy))));
        return p;
    }
    if (w <= 0) return {};
    // The top edge's turn, and the left edge in the turned frame: (shear, height), the height
    // negative for a mirrored sprite.
    float angle = std::atan2(uy, ux);
    float c = std::cos(angle), s = std::sin(angle);
    float shear = c * vx + s * vy, h = -s * vx + c * vy;
    const bool dot = sprite == kSoftDot;  // round: turns and mirrors change nothing
    if (dot) angle = 0, shear = 0, h = std::fabs(h);
    float extent = std::max({w, std::fabs(h), 1.0f});
    int steps = std::clamp(
        static_cast<int>(std::lround(360.0f / std::clamp(90.0f / extent, 1.0f, 10.0f))), 36, 360);
    int ai = static_cast<int>(std::lround(angle / (2 * kPi) * static_cast<float>(steps)));
    ai = ((ai % steps) + steps) % steps;
    int wb = sizeBucket(std::clamp(static_cast<int>(std::lround(w)), 1, kMaxSide));
    int hMag = std::clamp(static_cast<int>(std::lround(std::fabs(h))), 1, kMaxSide);
    int hb = h < 0 ? -sizeBucket(hMag) : sizeBucket(hMag);
    int sb = static_cast<int>(std::lround(shear * 2));
    const int turnKey = ai * 1000 + steps;
    auto baseKey = std::make_tuple(sprite, turnKey, wb, hb, sb, -1);

    auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 31)); };
    int tint = (q(colour.r) << 15) | (q(colour.g) << 10) | (q(colour.b) << 5) | q(colour.a);
    const int white = (31 << 15) | (31 << 10) | (31 << 5) | 31;
    if (tint != white) {
        if (auto it = placed_.find(std::make_tuple(sprite, turnKey, wb, hb, sb, tint));
            it != placed_.end()) {
            it->second.lastUsed = frame_;
            return it->second.placed;
        }
    }

    Placed* base = nullptr;
    if (auto it = placed_.find(baseKey); it != placed_.end()) {
        it->second.lastUsed = frame_;
        base = &it->second;
    } else if (overBudget() && sprite >= 0 && w * std::fabs(h) > kAlwaysRasterisedPixels) {
        // A neighbouring turn and size this sprite already has, stretched over the quad for now.
        const Placed* near = nullptr;
        for (int da : {0, 1, -1, 2, -2, 3, -3}) {
            for (int dw : {0, 1, -1, 2, -2, 3, -3, 4, -4, 6, -6}) {
                int a = ((ai + da) % steps + steps) % steps;
                int h2 = hb < 0 ? hb - dw : hb + dw;
                auto found =
                    placed_.find(std::make_tuple(sprite, a * 1000 + steps, wb + dw, h2, sb, -1));
                if (found != placed_.end()) {
                    near = &found->second;
                    found->second.lastUsed = frame_;
                    break;
                }
            }
            if (near) break;
        }
        if (near) {
            PlacedTexture p = near->placed;
            p.x = std::min({0.0f, ux, vx, ux + vx});
            p.y = std::min({0.0f, uy, vy, uy + vy});
            p.width = std::max(1, static_cast<int>(std::lround(std::fabs(ux) + std::fabs(vx))));
            p.height = std::max(1, static_cast<int>(std::lround(std::fabs(uy) + std::fabs(vy))));
            return p;  // its own colour is applied when it is drawn
        }
    }
    if (!base) {
        // The quantised transform, so every quad of this key looks the same.
        float qa = 2 * kPi * static_cast<float>(ai) / static_cast<float>(steps);
        // The first size asked for in its bucket: a sprite that keeps its size is drawn exact.
        float qw = w, qh = h;
        float qs = static_cast<float>(sb) / 2.0f;
        float qc = std::cos(qa), qsn = std::sin(qa);
        float Ux = qc * qw, Uy = qsn * qw;
        float Vx = qc * qs - qsn * qh, Vy = qsn * qs + qc * qh;
        float minX = std::min({0.0f, Ux, Vx, Ux + Vx}), maxX = std::max({0.0f, Ux, Vx, Ux + Vx});
        float minY = std::min({0.0f, Uy, Vy, Uy + Vy}), maxY = std::max({0.0f, Uy, Vy, Uy + Vy});
        const int pad = dot ? 0 : 1;
        float ox = std::floor(minX) - static_cast<float>(pad),
              oy = std::floor(minY) - static_cast<float>(pad);
        int tw = std::max(1, std::min(kMaxSide, static_cast<int>(std::ceil(maxX) - ox) + pad));
        int th = std::max(1, std::min(kMaxSide, static_cast<int>(std::ceil(maxY) - oy) + pad));
        std::vector<uint32_t> px;
        if (dot) {
            px.resize(static_cast<size_t>(tw) * th);
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(tw) * 2 - 1;
                    float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(th) * 2 - 1;
                    float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                    a = a * a * (3 - 2 * a);
                    px[static_cast<size_t>(y) * tw + x] =
                        (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | 0xffffffu;
                }
        } else {
            RsvgHandle* handle = handleFor(sprite);
            std::string error;
            cairo_matrix_t m;
            cairo_matrix_init(&m, Ux, Uy, Vx, Vy, -ox, -oy);
            auto started = std::chrono::steady_clock::now();
            bool rendered = handle && renderHandleWith(handle, tw, th, &m, px, error);
            spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  started)
                            .count();
            if (!rendered) {
                if (handle) {
                    broken_.insert(sprite);
                    engine_.log().error("sprite '" + engine_.sprites().get(sprite)->name +
                                        "': " + error + "; drawn as a placeholder");
                }
                return getTransformed(kMissingSprite, missingName, ux, uy, vx, vy, colour);
            }
            unpremultiply(px.data(), tw, th, tw);
        }
        SDL_Texture* t = makeTexture(px.data(), tw, th);
        if (!t) return {};
        ++rasterised_;
        Placed entry;
        entry.placed = {t, ox, oy, tw, th, false};
        entry.bytes = static_cast<size_t>(tw) * th * 4;
        entry.lastUsed = frame_;
        if (tw * th <= kTintedMaxPixels) entry.pixels = std::move(px);
        bytes_ += entry.bytes;
        base = &(placed_[baseKey] = std::move(entry));
    }
    if (tint == white || base->pixels.empty()) return base->placed;

    // A tinted copy of the small texture.
    std::vector<uint32_t> px = base->pixels;
    uint32_t mr = static_cast<uint32_t>(q(colour.r)), mg = static_cast<uint32_t>(q(colour.g));
    uint32_t mb = static_cast<uint32_t>(q(colour.b)), ma = static_cast<uint32_t>(q(colour.a));
    for (uint32_t& p : px) {
        uint32_t a = (p >> 24) * ma / 31, r = ((p >> 16) & 0xff) * mr / 31,
                 g = ((p >> 8) & 0xff) * mg / 31;
        uint32_t b = (p & 0xff) * mb / 31;
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    const PlacedTexture& bp = base->placed;
    SDL_Texture* t = makeTexture(px.data(), bp.width, bp.height);
    if (!t) return bp;
    Placed entry;
    entry.placed = {t, bp.x, bp.y, bp.width, bp.height, true};
    entry.bytes = px.size() * 4;
    entry.lastUsed = frame_;
    bytes_ += entry.bytes;
    return (placed_[std::make_tuple(sprite, turnKey, wb, hb, sb, tint)] = std::move(entry)).placed;
}

}  // namespace bw::desktop
