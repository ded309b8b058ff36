/*
 * Moves pictures between PNG files and arrays of 32-bit pixels by way of cairo image surfaces.
 * Writing copies the rows into a buffer laid out as cairo wants it; reading converts cairo's
 * pixels to straight alpha. Both report a failure as the path with cairo's own message.
 */
#include "desktop/png_io.h"

#include <cairo.h>

#include <cstring>

namespace bw::desktop {

std::string writePngRgb(const std::string& path, const uint32_t* pixels, int width, int height,
                        int stridePixels) {
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    // cairo sets the length of a row in bytes and the caller has its own stride, so the rows are
    // copied one at a time. The surface below borrows this buffer, which must outlive it.
    std::vector<unsigned char> data(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&data[static_cast<size_t>(y) * stride],
                    pixels + static_cast<size_t>(y) * stridePixels, static_cast<size_t>(width) * 4);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_RGB24, width, height, stride);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) return path + ": " + cairo_status_to_string(st);
    return {};
}

std::string readPng(const std::string& path, Image& out) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // cairo returns a surface in an error state rather than null, so even a failed one is
    // destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::string e = path + ": " + cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return e;
    }
    cairo_surface_flush(s);
    cairo_format_t format = cairo_image_surface_get_format(s);
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint32_t p;
            std::memcpy(&p, data + static_cast<size_t>(y) * stride + x * 4, 4);
            if (format == CAIRO_FORMAT_RGB24) {
                // The top byte of an RGB24 pixel is undefined in cairo; it is set to opaque here.
                p |= 0xff000000u;
            } else if (format == CAIRO_FORMAT_ARGB32) {
                uint32_t a = p >> 24;
                // cairo stores colours multiplied by alpha, and dividing brings them back: red 64
                // at alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0 cannot be divided by, and 255
                // changes nothing.
                if (a && a < 255) {
                    uint32_t r = ((p >> 16) & 0xff) * 255 / a, g = ((p >> 8) & 0xff) * 255 / a,
                             b = (p & 0xff) * 255 / a;
                    p = (a << 24) | (r << 16) | (g << 8) | b;
                }
            }
            out.pixels[static_cast<size_t>(y) * out.width + x] = p;
        }
    cairo_surface_destroy(s);
    return {};
}

}  // namespace bw::desktop
