/*
 * Makes sprite pixels in plain memory: an SVG is parsed once and drawn at a requested size, a soft
 * round dot is computed pixel by pixel, and a finished raster can be redrawn through an affine
 * transform. cairo draws straight into the pixel vector of a Raster, through a surface that only
 * borrows that memory, so the surface is gone before the raster is handed on. These rasters hold
 * premultiplied colour; unpremultiply is a separate last step, because transformRaster needs its
 * source still premultiplied.
 */
#include "desktop/sprite_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace bw::desktop {

namespace {

// Puts the drawing's own size in iw and ih. Without a usable pixel size the viewBox stands in: one
// of 24 by 24 gives 24 and 24. Both are above zero on success, so the caller can divide by them.
bool intrinsicSize(RsvgHandle* handle, gdouble& iw, gdouble& ih, std::string& error) {
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih) || iw <= 0 || ih <= 0) {
        gboolean hasW, hasH, hasViewBox;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &w, &hasH, &h, &hasViewBox, &viewBox);
        if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) {
            error = "it has no size and no viewBox";
            return false;
        }
        iw = viewBox.width;
        ih = viewBox.height;
    }
    return true;
}

// A cairo surface over the raster's own pixels.
cairo_surface_t* surfaceOf(Raster& r) {
    // The surface does not own the pixels: the vector must not be resized or freed while the
    // surface lives.
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(r.pixels.data()),
                                               CAIRO_FORMAT_ARGB32, r.width, r.height, r.width * 4);
}

Raster blank(int width, int height) {
    Raster r;
    r.width = width;
    r.height = height;
    r.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return r;
}

}  // namespace

void unpremultiply(uint32_t* px, int width, int height, int stride) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t& p = px[y * stride + x];
            uint32_t a = p >> 24;
            // Alpha 0 would divide by zero, and at 255 the colour is already straight.
            if (a == 0 || a == 255) continue;
            // For example 0x80400000 has alpha 128 and red 64, and 64 * 255 / 128 gives red 127. A
            // channel above its alpha would pass 255 and spill into the next channel, hence the
            // cap below.
            uint32_t r = ((p >> 16) & 0xff) * 255 / a, g = ((p >> 8) & 0xff) * 255 / a,
                     b = (p & 0xff) * 255 / a;
            p = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) |
                std::min(b, 255u);
        }
    // One ring of colour around the shape, for bilinear filtering. Only transparent pixels are
    // written and only visible ones read, so it is done in place.
    for (int y = 0; y < height; ++y) {
        uint32_t* row = px + static_cast<ptrdiff_t>(y) * stride;
        const uint32_t* above = y > 0 ? row - stride : nullptr;
        const uint32_t* below = y + 1 < height ? row + stride : nullptr;
        for (int x = 0; x < width; ++x) {
            if (row[x] >> 24) continue;
            uint32_t sr = 0, sg = 0, sb = 0, n = 0;
            auto take = [&](uint32_t q) {
                if (!(q >> 24)) return;
                sr += (q >> 16) & 0xff, sg += (q >> 8) & 0xff, sb += q & 0xff, ++n;
            };
            if (x > 0) take(row[x - 1]);
            if (x + 1 < width) take(row[x + 1]);
            if (above) take(above[x]);
            if (below) take(below[x]);
            // The mean of the visible side neighbours, diagonals left out: reds of 200 and 100
            // give 150. Alpha stays 0, so a filled pixel is not taken as a source later and the
            // ring stays one pixel wide.
            if (n) row[x] = ((sr / n) << 16) | ((sg / n) << 8) | (sb / n);
        }
    }
}

SvgDocument::~SvgDocument() {
    if (handle_) g_object_unref(handle_);
}

// The source is left null, so the reference is released once only.
SvgDocument::SvgDocument(SvgDocument&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SvgDocument& SvgDocument::operator=(SvgDocument&& other) noexcept {
    if (this != &other) {
        if (handle_) g_object_unref(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SvgDocument SvgDocument::load(const std::string& file, std::string& error) {
    SvgDocument doc;
    GError* err = nullptr;
    doc.handle_ = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!doc.handle_) error = err ? err->message : "it cannot be read";
    if (err) g_error_free(err);
    return doc;
}

bool SvgDocument::rasterise(int width, int height, Raster& out, std::string& error) const {
    // Cleared first, so each failure leaves the caller an empty raster.
    out = {};
    if (!handle_) {
        error = "the file was not loaded";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "the size is empty";
        return false;
    }
    gdouble iw = 0, ih = 0;
    if (!intrinsicSize(handle_, iw, ih, error)) return false;
    Raster r = blank(width, height);
    cairo_surface_t* surface = surfaceOf(r);
    cairo_t* cr = cairo_create(surface);
    // The two axes scale separately: a 100 by 50 drawing asked for at 200 by 200 is scaled by 2
    // and 4. The viewport stays in the drawing's own units, so this scale alone does the
    // stretching.
    cairo_scale(cr, width / iw, height / ih);
    RsvgRectangle viewport{0, 0, iw, ih};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(handle_, cr, &viewport, &err);
    if (!ok) error = err ? err->message : "librsvg gave no reason";
    if (err) g_error_free(err);
    cairo_destroy(cr);
    // Pending drawing must reach the pixels before they are moved to the caller.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (ok) out = std::move(r);
    return ok;
}

Raster softDotRaster(int width, int height) {
    Raster r = blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Measured at pixel centres, which keeps the dot symmetric: at width 4 the columns
            // fall at -0.75, -0.25, 0.25 and 0.75.
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2 - 1;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            a = a * a * (3 - 2 * a);  // smooth falloff to the rim
            // Halfway to the rim a is 0.5, which gives 128. The same value in all four channels is
            // premultiplied white.
            uint32_t v = static_cast<uint32_t>(a * 255 + 0.5f);
            r.pixels[static_cast<size_t>(y) * width + x] = (v << 24) | (v << 16) | (v << 8) | v;
        }
    return r;
}

Raster transformRaster(const Raster& source, float x, float y, float ux, float uy, float vx,
                       float vy, int width, int height) {
    Raster out = blank(width, height);
    if (source.empty()) return out;
    // cairo reads the source and never writes it.
    Raster& src = const_cast<Raster&>(source);
    cairo_surface_t* from = surfaceOf(src);
    cairo_surface_t* to = surfaceOf(out);
    cairo_t* cr = cairo_create(to);
    const double sw = source.width, sh = source.height;
    cairo_matrix_t m;
    // Maps the source's top right corner (sw, 0) to (x + ux, y + uy) and its bottom left (0, sh)
    // to (x + vx, y + vy). The early return for an empty source keeps the divisors from being
    // zero.
    cairo_matrix_init(&m, ux / sw, uy / sw, vx / sh, vy / sh, x, y);
    cairo_transform(cr, &m);
    // Set after the transform, because cairo fixes a source to the matrix in force when it is set.
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(to);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    return out;
}

}  // namespace bw::desktop
