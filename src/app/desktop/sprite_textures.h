#pragma once
// SVG sprites rasterised with librsvg at the size they are drawn, kept as SDL textures. Every
// sprite is rasterised upright, once per pixel size; a turned, mirrored or sheared sprite is that
// raster turned (by the renderer, or in pixels for the software renderer).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "desktop/sprite_raster.h"
#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bw {
class Engine;
}

namespace bw::desktop {

// Sizes within about 3 % of each other share a texture: a pulsing button does not rasterise
// every frame. Small sizes are kept exact.
int sizeBucket(int pixels);
// The size a bucket stands for.
float bucketSize(int bucket);

// A sprite drawn turned, mirrored or sheared, as a texture already turned: the software renderer
// copies it as it stands, where turning a texture there would be coarse.
struct PlacedTexture {
    SDL_Texture* texture = nullptr;
    float x = 0, y = 0;  // its top left, from the image's top-left corner on the screen
    int width = 0, height = 0;
    bool tinted = false;  // the colour is in the pixels: copy it untinted
};

class SpriteTextures {
  public:
    // The most texture memory kept, whatever the view.
    static constexpr size_t kMaxBudgetBytes = 192u << 20;

    SpriteTextures(SDL_Renderer* renderer, Engine& engine);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // True for the software renderer: turned sprites are drawn with getTransformed.
    bool turnsInPixels() const { return turnsInPixels_; }

    // The texture of a catalogue sprite at about this pixel size; kMissingSprite gives the
    // placeholder (and one log line per name), kSoftDot a round soft particle.
    SDL_Texture* get(int sprite, const std::string& missingName, int width, int height);
    // The sprite with its top edge along `u` and its left edge along `v` (output pixels, from
    // its top-left corner), turned from its upright raster. Turns are kept in steps of about a
    // pixel at the rim. With `tintInPixels`, sprites up to 256 x 256 pixels take their colour
    // into the pixels, in steps of 1/32 (tinting a texture at each copy is what costs most in
    // software); otherwise the colour is left to the copy (particles, whose colour changes every
    // frame, would need a texture for each).
    PlacedTexture getTransformed(int sprite, const std::string& missingName, float ux, float uy,
                                 float vx, float vy, const Color& colour, bool tintInPixels = true);
    // Forget every texture (the window's scale changed).
    void clear();
    // The pixels of the view the sprites are drawn in: the memory budget is a few screenfuls.
    void setViewPixels(double pixels);
    size_t budgetBytes() const { return budgetBytes_; }
    // Called once a frame: drops the textures unused for a while when over the memory budget.
    void endFrame();
    size_t bytes() const { return bytes_; }
    size_t entries() const { return sized_.size() + turned_.size(); }
    // Milliseconds of rasterising a frame may spend before sprites at a new size or turn are
    // drawn from the nearest texture they already have (a big sprite that grows would otherwise
    // cost a rasterisation every frame). Negative: no limit (screenshots are always exact).
    void setFrameBudget(double ms) { budgetMs_ = ms; }

    // A size the sprite will likely be drawn at, to rasterise ahead of need (`turned`: drawn
    // turned, so from a raster of twice its size where turns are made in pixels). Sizes already
    // kept or already waiting are not added again.
    void prepare(int sprite, float width, float height, bool turned);
    // Forget the sizes still waiting (the scene they were for is gone).
    void dropPrepared() { prepared_.clear(); }
    // Sizes waiting, and turns foreseen: a sprite that turned since it was last drawn is foreseen
    // at its next turn by the same step (a wheel spinning).
    bool workAhead() const { return !prepared_.empty() || !foreseen_.empty(); }
    // Rasterises waiting sizes, then makes the foreseen turns, one at a time, while each is
    // expected to fit in what is left of `ms` milliseconds (the time the sprite took before, by
    // its pixels, says how long it takes). Not counted against any frame's budget.
    void rasteriseAhead(double ms);

    // Running totals, for measuring.
    struct Counters {
        int rasterised = 0;  // upright rasterisations by librsvg while drawing
        double rasteriseMs = 0;
        int rasterisedAhead = 0;  // the same made ahead of need by rasteriseAhead
        double aheadMs = 0;       // of rasterising and turning ahead
        int turned = 0;           // turned copies made from them while drawing
        double turnMs = 0;
        int turnedAhead = 0;   // the same made ahead of need by rasteriseAhead
        int placeholders = 0;  // quads drawn as the placeholder
    };
    const Counters& counters() const { return counters_; }

  private:
    using SizeKey = std::tuple<int, int, int>;  // sprite, width bucket, height bucket
    // sprite, turn, width bucket, signed height bucket, shear, tint (-1: untinted)
    using TurnKey = std::tuple<int, int, int, int, int, int>;
    struct Sized {
        SDL_Texture* texture = nullptr;  // straight alpha
        int width = 0, height = 0;       // the size it was made for (its pixels may be fewer)
        Raster raster;                   // premultiplied, kept when turns are made in pixels
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    struct Turned {
        PlacedTexture placed;
        std::vector<uint32_t> pixels;  // straight, kept for small textures to tint copies of
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };

    // The upright raster of a sprite at this size, made if need be; null when it cannot be
    // drawn at that size (logged once). Over the frame budget, `nearestWhenBusy` allows the
    // nearest size the sprite already has.
    Sized* sized(int sprite, int width, int height, bool nearestWhenBusy);
    const SvgDocument* documentFor(int sprite);
    SDL_Texture* makeTexture(const uint32_t* straightPixels, int width, int height);
    // The placeholder over the quad's bounding box.
    PlacedTexture placeholderBox(int sprite, const std::string& missingName, float ux, float uy,
                                 float vx, float vy);
    SDL_Texture* placeholder(int sprite, const std::string& missingName);
    SDL_Texture* softDot();
    std::string nameOf(int sprite) const;
    void dropOldest();
    bool overBudget() const { return budgetMs_ >= 0 && spentMs_ >= budgetMs_; }
    // Notes the turn a sprite is drawn at; one that turned since it was last drawn is foreseen
    // at its next turn by the same step.
    void foresee(int sprite, float angle, float ux, float uy, float vx, float vy,
                 const Color& colour);
    // Milliseconds expected for a rasterisation of the sprite at this size.
    double expectedMs(int sprite, int width, int height) const;

    SDL_Renderer* renderer_;
    Engine& engine_;
    bool turnsInPixels_ = false;
    std::map<SizeKey, Sized> sized_;
    std::map<TurnKey, Turned> turned_;
    std::map<int, SvgDocument> documents_;
    std::set<int> unreadable_;       // sprites whose file cannot be loaded: the placeholder
    std::set<SizeKey> failedSizes_;  // sizes librsvg failed at: the placeholder, tried no more
    std::map<int, int> failuresLogged_;
    std::set<std::string> reported_;
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* softDot_ = nullptr;
    size_t bytes_ = 0;
    size_t budgetBytes_ = kMaxBudgetBytes;  // until the view's size is known
    uint64_t frame_ = 0;
    double budgetMs_ = -1;
    double spentMs_ = 0;             // rasterising and turning in this frame
    std::vector<SizeKey> prepared_;  // sprite and pixel size (not buckets), oldest first
    struct Foreseen {
        float ux, uy, vx, vy;
        Color colour;
    };
    // A quad by its sprite and its place among the frame's quads of that sprite (two wheels of
    // one sprite turn apart).
    using QuadKey = std::pair<int, int>;
    std::map<QuadKey, Foreseen> foreseen_;  // the turn each will likely be drawn at next
    std::map<QuadKey, float> lastAngle_;    // the turn each was last drawn at
    std::map<int, int> drawnTurned_;        // by sprite: its quads drawn turned in this frame
    std::map<int, double> turnMs_;          // by sprite: how long its last turned copy took
    bool ahead_ = false;                    // in rasteriseAhead
    // Milliseconds a million pixels took at the sprite's last rasterisation (-1: none yet).
    std::map<int, double> msPerMegapixel_;
    double lastMsPerMegapixel_ = -1;  // of any sprite
    Counters counters_;
};

}  // namespace bw::desktop
