#pragma once
// The neutral colours of what the platform draws around the game: the bars beside the view, and
// the ad stand-ins (the strip, and the placeholders where the content has no ad art). Every front
// end draws with these; the page gets them from the game (web_game.h).
#include <cstdint>

namespace bw::view {

struct Rgb {
    uint8_t r, g, b;
};

inline constexpr Rgb kBarColour{28, 29, 33};
inline constexpr Rgb kAdStrip{217, 220, 225};
inline constexpr Rgb kAdCard{242, 243, 245};
inline constexpr Rgb kAdBorder{185, 190, 198};
inline constexpr Rgb kAdBlock{213, 217, 223};
inline constexpr Rgb kAdBlockDark{195, 200, 208};
inline constexpr Rgb kAdBadge{90, 95, 104};
inline constexpr Rgb kAdShade{43, 45, 49};

}  // namespace bw::view
