/*
 * Once the wait has passed without a touch, gathers afresh each frame the active objects with a
 * component that answers touch, and compares them with last frame's list to trace which glows
 * began or ended. Separately, reachablePoint searches a collider's visible screen area for a point
 * the caller's test accepts. It keeps no state, while afterFrame carries the last touch time and
 * the glowing list from frame to frame.
 */
#include "platform/idle_hints.h"

#include <algorithm>
#include <limits>

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace bw {

namespace {

bool fingerOn(const Input& in) {
    // An ended touch and a mouse button let go are still read in their last frame.
    return !in.touches().empty() || in.mouseHeld() || in.mouseWentUp();
}

// Points tried across the part of a collider in view, along each side.
constexpr int kTries = 5;

}  // namespace

std::optional<Vec2> reachablePoint(const BoxCollider& box, const Camera& camera,
                                   const std::function<bool(Vec2)>& lands) {
    const Mat4 m = box.object().worldMatrix();
    // Only the box's middle plane is projected, its depth left out. The bounds are those of the
    // four corners on screen, so for a turned box some points tried lie beside it and `lands` must
    // reject them.
    const Vec3 h = box.size * 0.5f;
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            Vec2 p =
                camera.worldToScreen(m.transformPoint(box.center + Vec3{sx * h.x, sy * h.y, 0}));
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    x0 = std::max(x0, 0.0f), x1 = std::min(x1, kScreenWidth);
    y0 = std::max(y0, 0.0f), y1 = std::min(y1, kScreenHeight);
    // A box wholly off the left edge, say from -80 to -20, is clamped to x0 = 0 and x1 = -20,
    // which shows as empty here.
    if (x0 > x1 || y0 > y1) return std::nullopt;
    const Vec2 middle{(x0 + x1) / 2, (y0 + y1) / 2};
    if (lands(middle)) return middle;
    for (int i = 0; i < kTries; ++i)
        for (int j = 0; j < kTries; ++j) {
            // The points sit at cell centres, at 0.1, 0.3, 0.5, 0.7 and 0.9 of each side, so none
            // lies on the edge.
            Vec2 p{x0 + (x1 - x0) * (static_cast<float>(i) + 0.5f) / kTries,
                   y0 + (y1 - y0) * (static_cast<float>(j) + 0.5f) / kTries};
            if (lands(p)) return p;
        }
    return std::nullopt;
}

void IdleHints::afterFrame(Engine& engine) {
    const double now = engine.time();
    if (fingerOn(engine.input())) lastTouch_ = now;

    // Stays empty during the wait, without a scene or with hints off, so that the comparison below
    // ends all glows.
    std::vector<Glow> next;
    Scene* scene = engine.scene();
    if (scene && engine.build().idleHints && timeReached(now - lastTouch_, kIdleSeconds)) {
        for (GameObject* o : scene->ordered()) {
            if (!o->activeInHierarchy()) continue;
            const bool answers =
                std::any_of(o->components().begin(), o->components().end(),
                            [](const auto& c) { return !c->removed() && c->answersTouch(); });
            if (!answers) continue;
            auto was = std::find_if(glowing_.begin(), glowing_.end(),
                                    [&](const Glow& g) { return g.object == o->ref(); });
            next.push_back({o->ref(), o->name(), was != glowing_.end() ? was->since : now});
        }
    }

    // One event per object whose glow starts or ends; the name is kept, as the object may be
    // gone with its scene.
    auto in = [](const std::vector<Glow>& glows, const Glow& g) {
        return std::any_of(glows.begin(), glows.end(),
                           [&](const Glow& h) { return h.object == g.object; });
    };
    for (const Glow& g : glowing_)
        if (!in(next, g)) engine.trace().event("hint", {{"action", "hidden"}, {"object", g.name}});
    for (const Glow& g : next)
        if (!in(glowing_, g))
            engine.trace().event("hint", {{"action", "shown"}, {"object", g.name}});
    // Replaced only now, as both loops above need the old list.
    glowing_ = std::move(next);
}

}  // namespace bw
