#pragma once
// PNG files of 0xAARRGGBB pixels, through cairo (which librsvg brings along).
#include <cstdint>
#include <string>
#include <vector>

namespace bw::desktop {

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, straight alpha, rows top to bottom
};

// Writes opaque RGB (the alpha byte is ignored). Returns an error text, or empty.
std::string writePngRgb(const std::string& path, const uint32_t* pixels, int width, int height,
                        int stridePixels);
// Reads any PNG. Returns an error text, or empty.
std::string readPng(const std::string& path, Image& out);

}  // namespace bw::desktop
