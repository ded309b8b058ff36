#pragma once
// A tiny 5 x 7 capitals font of our own for the debug overlay and the ads' countdown: no font
// files, so it draws the same on every machine.
#include <string_view>
#include <vector>

struct SDL_Renderer;

namespace bw::desktop {

struct GlyphRect {
    float x, y, w, h;
};

// The lit cells of the text at (x, y) (top left), each `pixel` wide; lower case draws as capitals
// and unknown characters as '?'.
std::vector<GlyphRect> layoutText(std::string_view text, float x, float y, float pixel);
// Width of the text in pixels.
float textWidth(std::string_view text, float pixel);
// Draws in the renderer's current draw colour.
void drawText(SDL_Renderer* renderer, std::string_view text, float x, float y, float pixel);

}  // namespace bw::desktop
