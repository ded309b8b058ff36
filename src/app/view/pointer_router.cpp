/*
 * Sorts pointer and Back events between a full-screen ad and the game, and remembers which presses
 * the game was given. Positions arrive in output pixels and are queued as design-surface points,
 * so setLayout has to come before the first press: an empty layout contains no point. Apart from
 * free mouse moves, a move or release is queued only if its press was, so a press the game holds
 * still ends when an ad comes up or the pointer leaves the view.
 */
#include "view/pointer_router.h"

#include "platform/input.h"
#include "view/ad_control.h"

namespace bw::view {

using T = InputEvent::Type;

int PointerRouter::fingerNumber(int64_t id) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    // Takes the lowest free number: with 0 and 2 in use the next finger gets 1. gameFingers_ and
    // the queue know a finger by this number alone, so no two held fingers may share one.
    std::set<int> used;
    for (auto& [key, n] : fingers_) used.insert(n);
    int n = 0;
    while (used.count(n)) ++n;
    fingers_[id] = n;
    return n;
}

// A press goes to a full-screen ad when one is up, else to the game when it lands on the game
// view; the bars and the banner strip take none.
bool PointerRouter::pressReachesGame(Vec2 px, AdControl* ads) {
    if (ads && ads->fullScreenUp()) {
        ads->press(px.x, px.y, layout_.window);
        return false;
    }
    return layout_.game.contains(px.x, px.y);
}

void PointerRouter::mouseDown(Vec2 px, Input& input, AdControl* ads) {
    pointer_ = layout_.toDesign(px.x, px.y);
    pointerKnown_ = true;
    // The ad is asked first: a repeated down during a held press still reaches it, but queues no
    // second MouseDown.
    if (pressReachesGame(px, ads) && !mouseInGame_) {
        mouseInGame_ = true;
        input.push({T::MouseDown, 0, pointer_});
    }
}

void PointerRouter::mouseMove(Vec2 px, Input& input, AdControl* ads) {
    pointer_ = layout_.toDesign(px.x, px.y);
    pointerKnown_ = true;
    // A held press follows the pointer anywhere; a free pointer only over the game.
    if (mouseInGame_ || (!(ads && ads->fullScreenUp()) && layout_.game.contains(px.x, px.y)))
        input.push({T::MouseMove, 0, pointer_});
}

void PointerRouter::mouseUp(Vec2 px, Input& input) {
    pointer_ = layout_.toDesign(px.x, px.y);
    if (mouseInGame_) {
        mouseInGame_ = false;
        input.push({T::MouseUp, 0, pointer_});
    }
}

void PointerRouter::fingerDown(int64_t id, Vec2 px, Input& input, AdControl* ads) {
    if (fingers_.count(id)) return;
    Vec2 at = layout_.toDesign(px.x, px.y);
    // A finger that misses the game takes a number too: with the first on the bars as 0, the next
    // is 1.
    int n = fingerNumber(id);
    if (pressReachesGame(px, ads)) {
        gameFingers_.insert(n);
        input.push({T::TouchDown, n, at});
    }
    pointer_ = at;
    pointerKnown_ = true;
}

void PointerRouter::fingerMove(int64_t id, Vec2 px, Input& input) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    Vec2 at = layout_.toDesign(px.x, px.y);
    if (gameFingers_.count(it->second)) input.push({T::TouchMove, it->second, at});
    pointer_ = at;
}

void PointerRouter::fingerUp(int64_t id, Vec2 px, Input& input, bool cancelled) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    Vec2 at = layout_.toDesign(px.x, px.y);
    int n = it->second;
    if (gameFingers_.count(n)) input.push({cancelled ? T::TouchCancel : T::TouchUp, n, at});
    gameFingers_.erase(n);
    fingers_.erase(it);
    pointer_ = at;
}

void PointerRouter::backDown(Input& input, AdControl* ads) {
    if (ads && ads->fullScreenUp()) {
        ads->back();
    } else if (!backInGame_) {
        backInGame_ = true;
        input.push({T::BackDown, 0, {}});
    }
}

void PointerRouter::backUp(Input& input) {
    if (!backInGame_) return;
    backInGame_ = false;
    input.push({T::BackUp, 0, {}});
}

void PointerRouter::releaseAll(Input& input) {
    if (mouseInGame_) input.push({T::MouseUp, 0, pointer_});
    mouseInGame_ = false;
    if (backInGame_) input.push({T::BackUp, 0, {}});
    backInGame_ = false;
    for (int n : gameFingers_) input.push({T::TouchCancel, n, pointer_});
    gameFingers_.clear();
    // A finger still on the screen is forgotten here, so its later moves and release are dropped
    // until it goes down anew.
    fingers_.clear();
}

}  // namespace bw::view
