/*
 * Sorts SDL events into mouse, finger and Back calls on the shared pointer router, with positions
 * turned into output pixels first. The layout, the pixel ratio and the window size must be set
 * before events arrive, as the conversion uses them. A false result leaves the event to the
 * caller.
 */
#include "desktop/input_router.h"

#include <SDL.h>

#include "platform/input.h"
#include "view/ad_control.h"

namespace bw::desktop {

bool InputRouter::handle(const SDL_Event& e, Input& input, AdControl* ads) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The same touch arrives as a finger event as well; passing both on would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // made up from a touch
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            Vec2 px = pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                router_.mouseDown(px, input, ads);
            else
                router_.mouseUp(px, input);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            router_.mouseMove(pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                              input, ads);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger at 0.5 of a window 1280 points wide is at point 640, which is pixel 1280
            // when a point holds two pixels.
            Vec2 px = pixel(e.tfinger.x * static_cast<float>(windowW_),
                            e.tfinger.y * static_cast<float>(windowH_));
            if (e.type == SDL_FINGERDOWN)
                router_.fingerDown(e.tfinger.fingerId, px, input, ads);
            else if (e.type == SDL_FINGERMOTION)
                router_.fingerMove(e.tfinger.fingerId, px, input);
            else
                router_.fingerUp(e.tfinger.fingerId, px, input);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k != SDLK_ESCAPE && k != SDLK_AC_BACK) return false;
            // A held key repeats its down event; swallowing the repeats leaves one backDown for
            // one backUp.
            if (e.key.repeat) return true;
            if (e.type == SDL_KEYDOWN)
                router_.backDown(input, ads);
            else
                router_.backUp(input);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace bw::desktop
