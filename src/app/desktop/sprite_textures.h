#pragma once
// SVG sprites rasterised with librsvg at the size they are drawn, kept as SDL textures.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _RsvgHandle;

namespace bw {
class Engine;
}

namespace bw::desktop {

// Straight-alpha pixels (0xAARRGGBB) from cairo's premultiplied ones. Fully transparent pixels
// take the colour of an opaque neighbour, so filtering at the edges does not pull in black.
void unpremultiply(uint32_t* pixels, int width, int height, int stridePixels);

// Rasterises an SVG file at a pixel size, stretched to it. Empty on failure (with `error`).
std::vector<uint32_t> rasteriseSvg(const std::string& file, int width, int height,
                                   std::string& error);

// Sizes within about 3 % of each other share a texture: a pulsing button does not rasterise
// every frame. Small sizes are kept exact.
int sizeBucket(int pixels);
// The size a bucket stands for.
float bucketSize(int bucket);

// A sprite drawn turned, mirrored or sheared, rasterised that way: the software renderer copies
// it as it stands, where turning a texture there would be slow and coarse.
struct PlacedTexture {
    SDL_Texture* texture = nullptr;
    float x = 0, y = 0;  // its top left, from the image's top-left corner on the screen
    int width = 0, height = 0;
    bool tinted = false;  // the colour is in the pixels: copy it untinted
};

class SpriteTextures {
  public:
    SpriteTextures(SDL_Renderer* renderer, Engine& engine);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of a catalogue sprite at about this pixel size; kMissingSprite gives the
    // placeholder (and one log line per name), kSoftDot a round soft particle.
    SDL_Texture* get(int sprite, const std::string& missingName, int width, int height);
    // The sprite with its top edge along `u` and its left edge along `v` (output pixels, from
    // its top-left corner). Turns are kept in steps of about a pixel at the rim. Sprites up to
    // 256 x 256 pixels take their colour into the pixels, in steps of 1/32: tinting a texture at
    // each copy is what costs most in software.
    PlacedTexture getTransformed(int sprite, const std::string& missingName, float ux, float uy,
                                 float vx, float vy, const Color& colour);
    // Forget every texture (the window's scale changed).
    void clear();
    // Called once a frame: drops the textures unused for a while when over the memory budget.
    void endFrame();
    size_t bytes() const { return bytes_; }
    // Milliseconds of rasterising a frame may spend before sprites at a new size or turn are
    // drawn from the nearest texture they already have (a big sprite that grows would otherwise
    // cost a rasterisation every frame). Negative: no limit (screenshots are always exact).
    void setFrameBudget(double ms) { budgetMs_ = ms; }
    int rasterisedCount() const { return rasterised_; }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* makeTexture(const uint32_t* pixels, int width, int height);
    void dropOldest();
    SDL_Texture* placeholder();
    SDL_Texture* softDot();
    _RsvgHandle* handleFor(int sprite);

    SDL_Renderer* renderer_;
    Engine& engine_;
    struct Placed {
        PlacedTexture placed;
        std::vector<uint32_t> pixels;  // kept for small textures, to make tinted copies from
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    std::map<std::tuple<int, int, int>, Entry> textures_;
    std::map<std::tuple<int, int, int, int, int, int>, Placed> placed_;
    std::map<int, _RsvgHandle*> handles_;
    std::set<int> broken_;  // sprites whose file failed to load: drawn as the placeholder
    std::set<std::string> reported_;
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* softDot_ = nullptr;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    int rasterised_ = 0;
    double budgetMs_ = -1;
    double spentMs_ = 0;  // rasterising in this frame
    bool overBudget() const { return budgetMs_ >= 0 && spentMs_ >= budgetMs_; }
};

}  // namespace bw::desktop
