#include "desktop/sprite_textures.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine.h"
#include "view/draw_list.h"

namespace bw::desktop {

using view::kMissingSprite;
using view::kSoftDot;

namespace {
// Texture memory kept before old sizes are dropped: a few screenfuls of the view (a scene
// layers sprites over each other, and a sprite turned in pixels keeps its raster too), within
// these bounds. As many textures at most (SDL's software renderer frees a texture in time that
// grows with the number of them).
constexpr double kScreenfulsKept = 8;
constexpr size_t kMinBudgetBytes = 16u << 20;
constexpr size_t kBudgetEntries = 4000;
// Largest side rasterised; bigger draws are scaled up from it.
constexpr int kMaxSide = 4096;
// Textures up to this many pixels take their tint into the pixels.
constexpr int kTintedMaxPixels = 256 * 256;
// Sizes a sprite failed at that are logged, one line each.
constexpr int kFailuresLogged = 5;
// Small sprites (particles) rasterise in no time: they never wait for the frame budget.
constexpr float kAlwaysRasterisedPixels = 64 * 64;
// A sprite turned by other than quarter turns is made from a raster of twice its size, filtered
// down as it turns: turned from one at its own size, thin outlines come out beaded.
constexpr int kTurnOversample = 2;

bool allOpaque(const Raster& r) {
    for (uint32_t p : r.pixels)
        if ((p >> 24) != 255) return false;
    return true;
}

std::vector<uint32_t> straight(const Raster& r) {
    std::vector<uint32_t> px = r.pixels;
    if (!px.empty()) unpremultiply(px.data(), r.width, r.height, r.width);
    return px;
}

class Stopwatch {
  public:
    double ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A texture stretched over the bounding box of the quad with edges u and v.
PlacedTexture overBoundingBox(SDL_Texture* texture, float ux, float uy, float vx, float vy) {
    PlacedTexture p;
    p.texture = texture;
    p.x = std::min({0.0f, ux, vx, ux + vx});
    p.y = std::min({0.0f, uy, vy, uy + vy});
    p.width = std::max(1, static_cast<int>(std::lround(std::fabs(ux) + std::fabs(vx))));
    p.height = std::max(1, static_cast<int>(std::lround(std::fabs(uy) + std::fabs(vy))));
    return p;
}

std::string pixelSize(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}
}  // namespace

int sizeBucket(int pixels) {
    if (pixels <= 32) return pixels;
    return 32 + static_cast<int>(std::lround(std::log(pixels / 32.0) / std::log(1.03)));
}

float bucketSize(int bucket) {
    if (bucket <= 32) return static_cast<float>(bucket);
    return static_cast<float>(32.0 * std::pow(1.03, bucket - 32));
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, Engine& engine)
    : renderer_(renderer), engine_(engine) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name)
        turnsInPixels_ = std::string(info.name) == "software";
}

SpriteTextures::~SpriteTextures() {
    clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (softDot_) SDL_DestroyTexture(softDot_);
}

void SpriteTextures::clear() {
    for (auto& [key, e] : sized_) SDL_DestroyTexture(e.texture);
    sized_.clear();
    for (auto& [key, e] : turned_) SDL_DestroyTexture(e.placed.texture);
    turned_.clear();
    failedSizes_.clear();
    prepared_.clear();
    foreseen_.clear();
    lastAngle_.clear();
    bytes_ = 0;
}

void SpriteTextures::setViewPixels(double pixels) {
    const double bytes = kScreenfulsKept * pixels * 4;
    budgetBytes_ =
        std::clamp(static_cast<size_t>(std::max(0.0, bytes)), kMinBudgetBytes, kMaxBudgetBytes);
}

void SpriteTextures::endFrame() {
    ++frame_;
    spentMs_ = 0;
    drawnTurned_.clear();
    if (bytes_ > budgetBytes_ || entries() > kBudgetEntries) dropOldest();
}

void SpriteTextures::dropOldest() {
    // Oldest first, down to three quarters of the budget; what the last frame used stays.
    std::vector<std::pair<uint64_t, int>> order;  // last use, index into the lists below
    std::vector<SizeKey> upright;
    std::vector<TurnKey> turned;
    for (auto& [key, e] : sized_) {
        order.emplace_back(e.lastUsed, static_cast<int>(upright.size()));
        upright.push_back(key);
    }
    for (auto& [key, e] : turned_) {
        order.emplace_back(e.lastUsed, -1 - static_cast<int>(turned.size()));
        turned.push_back(key);
    }
    std::sort(order.begin(), order.end());
    for (auto& [used, i] : order) {
        if ((bytes_ <= budgetBytes_ * 3 / 4 && entries() <= kBudgetEntries * 3 / 4) ||
            used + 1 >= frame_)
            break;
        if (i >= 0) {
            auto it = sized_.find(upright[i]);
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            sized_.erase(it);
        } else {
            auto it = turned_.find(turned[-1 - i]);
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.placed.texture);
            turned_.erase(it);
        }
    }
    // A sprite with no texture left is read again when it is drawn again: its parsed document
    // can weigh more than its rasters.
    std::set<int> kept;
    for (auto& [key, e] : sized_) kept.insert(std::get<0>(key));
    for (auto& [key, e] : turned_) kept.insert(std::get<0>(key));
    std::erase_if(documents_, [&](const auto& entry) { return !kept.count(entry.first); });
}

SDL_Texture* SpriteTextures::makeTexture(const uint32_t* pixels, int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        engine_.log().error("cannot make a sprite texture of " + pixelSize(width, height) + ": " +
                            SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

std::string SpriteTextures::nameOf(int sprite) const {
    const SpriteInfo* info = engine_.sprites().get(sprite);
    return info ? info->name : std::string();
}

SDL_Texture* SpriteTextures::placeholder(int sprite, const std::string& missingName) {
    ++counters_.placeholders;
    // A sprite that is in the catalogue has already said what failed.
    if (sprite == kMissingSprite && reported_.insert(missingName).second)
        engine_.log().error("sprite '" + missingName +
                            "' is not in the catalogue; drawn as a placeholder");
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
        Raster dot = softDotRaster(64, 64);
        softDot_ = makeTexture(straight(dot).data(), dot.width, dot.height);
    }
    return softDot_;
}

const SvgDocument* SpriteTextures::documentFor(int sprite) {
    if (auto it = documents_.find(sprite); it != documents_.end()) return &it->second;
    if (unreadable_.count(sprite)) return nullptr;
    const SpriteInfo* info = engine_.sprites().get(sprite);
    if (!info) return nullptr;
    std::string error;
    SvgDocument doc = SvgDocument::load(info->file, error);
    if (!doc.loaded()) {
        unreadable_.insert(sprite);
        engine_.log().error("sprite '" + info->name + "': " + info->file + ": " + error +
                            "; drawn as a placeholder");
        return nullptr;
    }
    return &(documents_[sprite] = std::move(doc));
}

SpriteTextures::Sized* SpriteTextures::sized(int sprite, int width, int height,
                                             bool nearestWhenBusy) {
    const int wanted[2] = {std::max(width, 1), std::max(height, 1)};
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    const SizeKey key{sprite, sizeBucket(width), sizeBucket(height)};
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (failedSizes_.count(key)) return nullptr;
    if (nearestWhenBusy && overBudget() &&
        static_cast<float>(width * height) > kAlwaysRasterisedPixels) {
        // The nearest size this sprite already has, stretched for now.
        Sized* best = nullptr;
        int bestDistance = 0;
        for (auto it = sized_.lower_bound({sprite, INT32_MIN, INT32_MIN});
             it != sized_.end() && std::get<0>(it->first) == sprite; ++it) {
            int d = std::abs(std::get<1>(it->first) - std::get<1>(key)) +
                    std::abs(std::get<2>(it->first) - std::get<2>(key));
            if (!best || d < bestDistance) best = &it->second, bestDistance = d;
        }
        if (best) {
            best->lastUsed = frame_;
            return best;
        }
    }

    Raster raster;
    if (sprite == kSoftDot) {
        raster = softDotRaster(width, height);
    } else {
        const SvgDocument* doc = documentFor(sprite);
        if (!doc) return nullptr;
        std::string error;
        Stopwatch watch;
        bool ok = doc->rasterise(width, height, raster, error);
        double ms = watch.ms();
        spentMs_ += ms;
        (ahead_ ? counters_.aheadMs : counters_.rasteriseMs) += ms;
        lastMsPerMegapixel_ = msPerMegapixel_[sprite] = ms * 1e6 / (double(width) * height);
        if (!ok) {
            // Only this size: the sprite is tried afresh at any other.
            failedSizes_.insert(key);
            int& logged = failuresLogged_[sprite];
            if (++logged <= kFailuresLogged)
                engine_.log().error(
                    "sprite '" + nameOf(sprite) + "' (" + engine_.sprites().get(sprite)->file +
                    ") could not be drawn at " + pixelSize(width, height) + ": " + error +
                    "; drawn as a placeholder at that size" +
                    (logged == kFailuresLogged ? " (its further failures are not logged)" : ""));
            return nullptr;
        }
        ++(ahead_ ? counters_.rasterisedAhead : counters_.rasterised);
    }
    SDL_Texture* t = makeTexture(straight(raster).data(), width, height);
    if (!t) return nullptr;
    // An opaque sprite (a backdrop) is copied without blending: much the fastest in software.
    if (allOpaque(raster)) SDL_SetTextureUserData(t, const_cast<char*>("opaque"));
    Sized entry;
    entry.texture = t;
    entry.width = wanted[0];
    entry.height = wanted[1];
    entry.bytes = raster.pixels.size() * 4;
    entry.lastUsed = frame_;
    if (turnsInPixels_) {
        entry.bytes *= 2;
        entry.raster = std::move(raster);
    }
    bytes_ += entry.bytes;
    return &(sized_[key] = std::move(entry));
}

void SpriteTextures::prepare(int sprite, float width, float height, bool turned) {
    if (sprite < 0 || unreadable_.count(sprite)) return;
    const int k = turned && turnsInPixels_ ? kTurnOversample : 1;
    const int w = std::clamp(static_cast<int>(std::lround(width)) * k, 1, kMaxSide);
    const int h = std::clamp(static_cast<int>(std::lround(height)) * k, 1, kMaxSide);
    const SizeKey bucket{sprite, sizeBucket(w), sizeBucket(h)};
    if (sized_.count(bucket) || failedSizes_.count(bucket)) return;
    for (const SizeKey& p : prepared_)
        if (std::get<0>(p) == sprite && sizeBucket(std::get<1>(p)) == std::get<1>(bucket) &&
            sizeBucket(std::get<2>(p)) == std::get<2>(bucket))
            return;
    prepared_.emplace_back(sprite, w, h);
}

double SpriteTextures::expectedMs(int sprite, int width, int height) const {
    // Before any rasterisation has been timed: a guess on the slow side.
    constexpr double kFirstGuessMsPerMegapixel = 40;
    auto it = msPerMegapixel_.find(sprite);
    double rate = it != msPerMegapixel_.end() ? it->second
                  : lastMsPerMegapixel_ >= 0  ? lastMsPerMegapixel_
                                              : kFirstGuessMsPerMegapixel;
    return rate * width * height / 1e6;
}

void SpriteTextures::rasteriseAhead(double ms) {
    const double frameSpent = spentMs_;
    Stopwatch watch;
    ahead_ = true;
    for (size_t i = 0; i < prepared_.size();) {
        auto [sprite, w, h] = prepared_[i];
        const SizeKey key{sprite, sizeBucket(w), sizeBucket(h)};
        if (sized_.count(key) || failedSizes_.count(key) || unreadable_.count(sprite)) {
            prepared_.erase(prepared_.begin() + static_cast<long>(i));
            continue;
        }
        // Too long for what is left: a smaller one further on may fit.
        if (expectedMs(sprite, w, h) > ms - watch.ms()) {
            ++i;
            continue;
        }
        sized(sprite, w, h, false);
        prepared_.erase(prepared_.begin() + static_cast<long>(i));
    }
    // A foreseen turn left undone is stale by the next frame.
    auto foreseen = std::move(foreseen_);
    foreseen_.clear();
    for (const auto& [quad, f] : foreseen) {
        const int sprite = quad.first;
        auto took = turnMs_.find(sprite);
        if (took != turnMs_.end() && took->second > ms - watch.ms()) continue;
        getTransformed(sprite, {}, f.ux, f.uy, f.vx, f.vy, f.colour);
    }
    ahead_ = false;
    spentMs_ = frameSpent;
}

SDL_Texture* SpriteTextures::get(int sprite, const std::string& missingName, int width,
                                 int height) {
    if (sprite == kSoftDot) return softDot();
    if (sprite < 0) return placeholder(sprite, missingName);
    Sized* s = sized(sprite, width, height, true);
    return s ? s->texture : placeholder(sprite, missingName);
}

void SpriteTextures::foresee(int sprite, float angle, float ux, float uy, float vx, float vy,
                             const Color& colour) {
    const QuadKey quad{sprite, drawnTurned_[sprite]++};
    auto [last, fresh] = lastAngle_.try_emplace(quad, angle);
    if (fresh || last->second == angle) return;
    const float step = std::remainder(angle - last->second, 2 * kPi);
    last->second = angle;
    // A jump is no spin.
    if (std::fabs(step) > kPi / 4) return;
    const float c = std::cos(step), s = std::sin(step);
    foreseen_[quad] = {c * ux - s * uy, s * ux + c * uy, c * vx - s * vy, s * vx + c * vy, colour};
}

PlacedTexture SpriteTextures::placeholderBox(int sprite, const std::string& missingName, float ux,
                                             float uy, float vx, float vy) {
    return overBoundingBox(placeholder(sprite, missingName), ux, uy, vx, vy);
}

PlacedTexture SpriteTextures::getTransformed(int sprite, const std::string& missingName, float ux,
                                             float uy, float vx, float vy, const Color& colour,
                                             bool tintInPixels) {
    if (sprite == kMissingSprite || (sprite >= 0 && unreadable_.count(sprite)))
        return placeholderBox(sprite, missingName, ux, uy, vx, vy);
    float w = std::sqrt(ux * ux + uy * uy);
    if (w <= 0) return {};
    // The top edge's turn, and the left edge in the turned frame: (shear, height), the height
    // negative for a mirrored sprite.
    float angle = std::atan2(uy, ux);
    if (sprite >= 0 && tintInPixels && !ahead_) foresee(sprite, angle, ux, uy, vx, vy, colour);
    float c = std::cos(angle), s = std::sin(angle);
    float shear = c * vx + s * vy, h = -s * vx + c * vy;
    if (std::fabs(h) < 1e-3f) return {};  // seen edge on
    const bool dot = sprite == kSoftDot;  // round: turns and mirrors change nothing
    if (dot) angle = 0, shear = 0, h = std::fabs(h);
    float extent = std::max({w, std::fabs(h), 1.0f});
    int steps = std::clamp(
        static_cast<int>(std::lround(360.0f / std::clamp(90.0f / extent, 1.0f, 10.0f))), 36, 360);
    int ai = static_cast<int>(std::lround(angle / (2 * kPi) * static_cast<float>(steps)));
    ai = ((ai % steps) + steps) % steps;
    int wPixels = std::clamp(static_cast<int>(std::lround(w)), 1, kMaxSide);
    int hPixels = std::clamp(static_cast<int>(std::lround(std::fabs(h))), 1, kMaxSide);
    int wb = sizeBucket(wPixels);
    int hb = h < 0 ? -sizeBucket(hPixels) : sizeBucket(hPixels);
    int sb = static_cast<int>(std::lround(shear * 2));
    const int turnKey = ai * 1000 + steps;
    const TurnKey baseKey{sprite, turnKey, wb, hb, sb, -1};
    // Quarter turns and mirrors map pixels onto pixels: those are copied from the upright raster.
    const int oversample = sb == 0 && (ai * 4) % steps == 0 ? 1 : kTurnOversample;

    auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 31)); };
    int tint = (q(colour.r) << 15) | (q(colour.g) << 10) | (q(colour.b) << 5) | q(colour.a);
    const int white = (31 << 15) | (31 << 10) | (31 << 5) | 31;
    if (tint != white && tintInPixels) {
        if (auto it = turned_.find({sprite, turnKey, wb, hb, sb, tint}); it != turned_.end()) {
            it->second.lastUsed = frame_;
            return it->second.placed;
        }
    }

    Turned* base = nullptr;
    if (auto it = turned_.find(baseKey); it != turned_.end()) {
        it->second.lastUsed = frame_;
        base = &it->second;
    } else if (overBudget() && !dot && w * std::fabs(h) > kAlwaysRasterisedPixels &&
               !sized_.count({sprite, sizeBucket(std::min(wPixels * oversample, kMaxSide)),
                              sizeBucket(std::min(hPixels * oversample, kMaxSide))})) {
        // A neighbouring turn and size this sprite already has, stretched over the quad for now.
        for (int da : {0, 1, -1, 2, -2, 3, -3}) {
            for (int dw : {0, 1, -1, 2, -2, 3, -3, 4, -4, 6, -6}) {
                int a = ((ai + da) % steps + steps) % steps;
                int h2 = hb < 0 ? hb - dw : hb + dw;
                auto near = turned_.find({sprite, a * 1000 + steps, wb + dw, h2, sb, -1});
                if (near == turned_.end()) continue;
                near->second.lastUsed = frame_;
                // Its own colour is applied when it is drawn.
                return overBoundingBox(near->second.placed.texture, ux, uy, vx, vy);
            }
        }
    }
    if (!base) {
        Sized* upright = sized(sprite, wPixels * oversample, hPixels * oversample, false);
        if (!upright) return placeholderBox(sprite, missingName, ux, uy, vx, vy);
        // The quantised transform, so every quad of this key looks the same, at the size the
        // raster was made for (the first asked for in its bucket), so that a sprite that keeps
        // its size stays as sharp as it can.
        float qa = 2 * kPi * static_cast<float>(ai) / static_cast<float>(steps);
        float qs = static_cast<float>(sb) / 2.0f;
        float qc = std::cos(qa), qsn = std::sin(qa);
        float qw = static_cast<float>(upright->width) / static_cast<float>(oversample);
        float qh = static_cast<float>(upright->height) / static_cast<float>(oversample) *
                   (h < 0 ? -1.0f : 1.0f);
        float Ux = qc * qw, Uy = qsn * qw;
        float Vx = qc * qs - qsn * qh, Vy = qsn * qs + qc * qh;
        float minX = std::min({0.0f, Ux, Vx, Ux + Vx}), maxX = std::max({0.0f, Ux, Vx, Ux + Vx});
        float minY = std::min({0.0f, Uy, Vy, Uy + Vy}), maxY = std::max({0.0f, Uy, Vy, Uy + Vy});
        // A pixel of room round a turned sprite for its filtered edge.
        const int pad = dot ? 0 : 1;
        float ox = std::floor(minX) - static_cast<float>(pad),
              oy = std::floor(minY) - static_cast<float>(pad);
        int tw = std::max(1, std::min(kMaxSide, static_cast<int>(std::ceil(maxX) - ox) + pad));
        int th = std::max(1, std::min(kMaxSide, static_cast<int>(std::ceil(maxY) - oy) + pad));
        Stopwatch watch;
        Raster turned = transformRaster(upright->raster, -ox, -oy, Ux, Uy, Vx, Vy, tw, th);
        std::vector<uint32_t> px = straight(turned);
        double ms = watch.ms();
        spentMs_ += ms;
        (ahead_ ? counters_.aheadMs : counters_.turnMs) += ms;
        turnMs_[sprite] = ms;
        ++(ahead_ ? counters_.turnedAhead : counters_.turned);
        SDL_Texture* t = makeTexture(px.data(), tw, th);
        if (!t) return {};
        Turned entry;
        entry.placed = {t, ox, oy, tw, th, false};
        entry.bytes = static_cast<size_t>(tw) * th * 4;
        entry.lastUsed = frame_;
        if (tintInPixels && tw * th <= kTintedMaxPixels) {
            entry.pixels = std::move(px);
            entry.bytes *= 2;
        }
        bytes_ += entry.bytes;
        base = &(turned_[baseKey] = std::move(entry));
    }
    if (tint == white || !tintInPixels || base->pixels.empty()) return base->placed;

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
    Turned entry;
    entry.placed = {t, bp.x, bp.y, bp.width, bp.height, true};
    entry.bytes = px.size() * 4;
    entry.lastUsed = frame_;
    bytes_ += entry.bytes;
    return (turned_[{sprite, turnKey, wb, hb, sb, tint}] = std::move(entry)).placed;
}

}  // namespace bw::desktop
