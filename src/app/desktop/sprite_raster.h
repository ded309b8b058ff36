#pragma once
// Sprite pixels without SDL: an SVG rasterised unturned at a pixel size (librsvg), and such a
// raster turned, mirrored or sheared onto a pixel box (cairo). librsvg is only ever asked for
// upright drawings: turned, it fails on element opacity at most angles and aborts the process
// at some.
#include <cstdint>
#include <string>
#include <vector>

struct _RsvgHandle;

namespace bw::desktop {

// Premultiplied ARGB32 pixels, rows top to bottom, no padding between rows.
struct Raster {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool empty() const { return pixels.empty(); }
};

// Straight-alpha pixels (0xAARRGGBB) from cairo's premultiplied ones. Fully transparent pixels
// take the colour of an opaque neighbour, so filtering at the edges does not pull in black.
void unpremultiply(uint32_t* pixels, int width, int height, int stridePixels);

// One SVG file, parsed once and rasterised at any size.
class SvgDocument {
  public:
    SvgDocument() = default;
    ~SvgDocument();
    SvgDocument(SvgDocument&& other) noexcept;
    SvgDocument& operator=(SvgDocument&& other) noexcept;
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // Empty on failure, with what went wrong in `error`.
    static SvgDocument load(const std::string& file, std::string& error);
    bool loaded() const { return handle_ != nullptr; }

    // The whole drawing stretched to width x height. False, with `error`, when librsvg fails.
    bool rasterise(int width, int height, Raster& out, std::string& error) const;

  private:
    _RsvgHandle* handle_ = nullptr;
};

// The round soft particle at width x height.
Raster softDotRaster(int width, int height);

// Draws `source` so that its top edge runs along (ux, uy) and its left edge along (vx, vy) from
// (x, y), into a transparent box of width x height pixels, filtered bilinearly. A source made at
// twice the size it is drawn at gives turned edges as smooth as the drawing's own.
Raster transformRaster(const Raster& source, float x, float y, float ux, float uy, float vx,
                       float vy, int width, int height);

}  // namespace bw::desktop
