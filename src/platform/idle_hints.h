#pragma once
// When no finger has touched the game for a while, everything that would answer a touch now
// glows softly until the next touch: what a child who does not know how to go on can do. The
// engine asks the scene at the end of every frame which of its things would answer
// (Component::answersTouch), traces what glows, and the front ends draw the glow from here. It
// changes nothing of the game: no object, component, tween or random draw.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace bw {

class BoxCollider;
class Camera;
class Engine;

// A screen point of the collider's part in view at which `lands` holds (a press there would be
// taken): the middle of that part first, then points spread over it, so that a tool that rests
// half out of view is found by its part in view. None when no point is found.
std::optional<Vec2> reachablePoint(const BoxCollider& box, const Camera& camera,
                                   const std::function<bool(Vec2)>& lands);

class IdleHints {
  public:
    // Seconds without a finger on the game before the glow comes.
    static constexpr double kIdleSeconds = 6.0;

    struct Glow {
        ObjectRef object;
        std::string name;
        double since = 0;  // the game time at which it began to glow
    };

    // At the end of every frame: a finger down (or lifted) in it starts the wait afresh; after
    // the wait, the things that would answer a touch glow. Traced as a `hint` event for each
    // object whose glow starts ("shown") or ends ("hidden").
    void afterFrame(Engine& engine);
    // In the scene's order.
    const std::vector<Glow>& glowing() const { return glowing_; }

  private:
    double lastTouch_ = 0;
    std::vector<Glow> glowing_;
};

}  // namespace bw
