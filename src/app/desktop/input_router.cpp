#include "desktop/input_router.h"

#include <SDL.h>

#include "view/ad_control.h"
#include "platform/input.h"

namespace bw::desktop {

int InputRouter::fingerNumber(int64_t sdlFinger) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    std::set<int> used;
    for (auto& [id, n] : fingers_) used.insert(n);
    int n = 0;
    while (used.count(n)) ++n;
    fingers_[sdlFinger] = n;
    return n;
}

// A press goes to a full-screen ad when one is up, else to the game when it lands on the game
// view; the bars and the banner strip take none.
bool InputRouter::press(Vec2 px, AdControl* ads, bool& toGame) {
    toGame = false;
    if (ads && ads->fullScreenUp()) {
        ads->press(px.x, px.y, layout_.window);
        return true;
    }
    toGame = layout_.game.contains(px.x, px.y);
    return true;
}

bool InputRouter::handle(const SDL_Event& e, Input& input, AdControl* ads) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // made up from a touch
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            Vec2 px = pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pointer_ = layout_.toDesign(px.x, px.y);
            pointerKnown_ = true;
            bool toGame = false;
            press(px, ads, toGame);
            if (toGame && !mouseInGame_) {
                mouseInGame_ = true;
                input.push({T::MouseDown, 0, pointer_});
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Vec2 px = pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            pointer_ = layout_.toDesign(px.x, px.y);
            pointerKnown_ = true;
            // A held press follows the pointer anywhere; a free pointer only over the game.
            if (mouseInGame_ ||
                (!(ads && ads->fullScreenUp()) && layout_.game.contains(px.x, px.y)))
                input.push({T::MouseMove, 0, pointer_});
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            Vec2 px = pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pointer_ = layout_.toDesign(px.x, px.y);
            if (mouseInGame_) {
                mouseInGame_ = false;
                input.push({T::MouseUp, 0, pointer_});
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 px = pixel(e.tfinger.x * static_cast<float>(windowW_),
                            e.tfinger.y * static_cast<float>(windowH_));
            Vec2 at = layout_.toDesign(px.x, px.y);
            if (e.type == SDL_FINGERDOWN) {
                if (fingers_.count(e.tfinger.fingerId)) return true;
                int n = fingerNumber(e.tfinger.fingerId);
                bool toGame = false;
                press(px, ads, toGame);
                if (toGame) {
                    gameFingers_.insert(n);
                    input.push({T::TouchDown, n, at});
                }
                pointer_ = at;
                pointerKnown_ = true;
                return true;
            }
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return true;
            int n = it->second;
            bool inGame = gameFingers_.count(n) > 0;
            if (e.type == SDL_FINGERMOTION) {
                if (inGame) input.push({T::TouchMove, n, at});
            } else {
                if (inGame) input.push({T::TouchUp, n, at});
                gameFingers_.erase(n);
                fingers_.erase(it);
            }
            pointer_ = at;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k != SDLK_ESCAPE && k != SDLK_AC_BACK) return false;
            if (e.key.repeat) return true;
            if (e.type == SDL_KEYDOWN) {
                if (ads && ads->fullScreenUp()) {
                    ads->back();
                } else if (!backInGame_) {
                    backInGame_ = true;
                    input.push({T::BackDown, 0, {}});
                }
            } else if (backInGame_) {
                backInGame_ = false;
                input.push({T::BackUp, 0, {}});
            }
            return true;
        }
        default:
            return false;
    }
}

void InputRouter::releaseAll(Input& input) {
    using T = InputEvent::Type;
    if (mouseInGame_) input.push({T::MouseUp, 0, pointer_});
    mouseInGame_ = false;
    if (backInGame_) input.push({T::BackUp, 0, {}});
    backInGame_ = false;
    for (int n : gameFingers_) input.push({T::TouchCancel, n, pointer_});
    gameFingers_.clear();
    fingers_.clear();
}

}  // namespace bw::desktop
