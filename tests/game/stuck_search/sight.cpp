/*
 * Works out where a press would land in the engine's current scene. A world point goes to the
 * screen through the main camera, a ray is cast from there, and a spot counts only when the wanted
 * collider is the first hit. The lists of touchable things, buttons and tools all rest on spotOn,
 * which builds candidates with spotAt and tests them with inView and reaches. Scene and camera are
 * looked up afresh on each call, so an answer holds only for the moment it is asked.
 */
#include "game/stuck_search/sight.h"

#include "core/drag_handle.h"
#include "core/tap_button.h"
#include "game/stuck_search/hand.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw::stuck {

Scene* Sight::scene() const {
    return engine_.scene();
}

Camera* Sight::camera() const {
    return scene() ? scene()->mainCamera() : nullptr;
}

GameObject* Sight::find(const std::string& name) const {
    return scene() ? scene()->findAny(name) : nullptr;
}

bool Sight::inView(Vec3 world, float marginPixels) const {
    Camera* cam = camera();
    if (!cam) return false;
    Vec2 s = cam->worldToScreen(world);
    return s.x >= marginPixels && s.x <= kScreenWidth - marginPixels && s.y >= marginPixels &&
           s.y <= kScreenHeight - marginPixels;
}

bool Sight::reaches(Vec3 world, const BoxCollider& box) const {
    Camera* cam = camera();
    if (!cam) return false;
    // The scene is not null here, since camera() gives null without one. Reading front() relies on
    // raycastAll putting the nearest hit first.
    auto hits = engine_.physics().raycastAll(*scene(), cam->screenRay(cam->worldToScreen(world)));
    return !hits.empty() && hits.front().collider == &box;
}

bool Sight::over(Vec3 world, const BoxCollider& box) const {
    Camera* cam = camera();
    float d;
    // Unlike reaches, this ignores colliders in front. The distance d is only there because
    // raycast needs it.
    return cam && box.live() && box.raycast(cam->screenRay(cam->worldToScreen(world)), d);
}

Vec3 Sight::pointOf(const BoxCollider& box, float u, float v) const {
    // With size.x 2, u 0.3 gives -0.4 from the centre; z stays on the box's middle plane.
    Vec3 local = box.center + Vec3{(u - 0.5f) * box.size.x, (v - 0.5f) * box.size.y, 0};
    return box.object().worldMatrix().transformPoint(local);
}

Spot Sight::spotAt(Vec3 world) const {
    return {{}, point(world), rounded(world)};
}

Spot Sight::spotAt(GameObject& object, Vec3 world) const {
    std::string name = scriptName(object.name());
    // Names may repeat, so NAME is used only when the lookup gives back this very object. The
    // plain point still keeps the object, so a caller can follow it later.
    if (name.empty() || find(object.name()) != &object || !object.activeInHierarchy()) {
        Spot s = spotAt(world);
        s.object = object.ref();
        return s;
    }
    // The runner takes NAME for the middle of the object's collider, or its place without one.
    auto* box = object.get<BoxCollider>();
    Vec3 middle = box ? box->worldCenter() : object.position();
    // The offset is rounded first and the world point rebuilt from it: middle 1.2504 and wanted
    // 1.5 give +0.25 and 1.5004, which is where the script will press.
    Vec3 offset = rounded(world - middle);
    Spot s{object.ref(), name, {middle.x + offset.x, middle.y + offset.y, 0}};
    if (offset.x != 0 || offset.y != 0) s.text += "+" + point(offset);
    return s;
}

std::optional<Spot> Sight::spotOn(const BoxCollider& box, Random* random) const {
    if (!box.live() || box.isTrigger) return std::nullopt;
    // Middle first, so that the short form NAME wins when it can be reached.
    static constexpr float kAround[][2] = {{0.5f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.3f},
                                           {0.3f, 0.7f}, {0.7f, 0.7f}, {0.5f, 0.2f},
                                           {0.5f, 0.8f}, {0.2f, 0.5f}, {0.8f, 0.5f}};
    auto tryAt = [&](float u, float v) -> std::optional<Spot> {
        Spot s = spotAt(box.object(), pointOf(box, u, v));
        // Tests the rounded point, not the one asked for.
        if (inView(s.world) && reaches(s.world, box)) return s;
        return std::nullopt;
    };
    if (random) {
        // After four random misses the fixed points decide.
        for (int i = 0; i < 4; ++i)
            if (auto s = tryAt(random->range(0.15f, 0.85f), random->range(0.15f, 0.85f))) return s;
    }
    for (auto& uv : kAround)
        if (auto s = tryAt(uv[0], uv[1])) return s;
    return std::nullopt;
}

Vec3 Sight::anywhere(Random& random, float marginPixels) const {
    Camera* cam = camera();
    if (!cam) return {};
    Vec2 s{random.range(marginPixels, kScreenWidth - marginPixels),
           random.range(marginPixels, kScreenHeight - marginPixels)};
    return rounded(cam->screenToWorld({s.x, s.y, 0}));
}

std::vector<Spot> Sight::touchable() const {
    std::vector<Spot> out;
    if (!scene()) return out;
    for (GameObject* o : scene()->ordered())
        for (BoxCollider* box : o->getAll<BoxCollider>())
            if (auto s = spotOn(*box)) {
                out.push_back(*s);
                // One spot per object, from its first reachable collider.
                break;
            }
    return out;
}

std::vector<std::pair<TapButton*, Spot>> Sight::liveButtons() const {
    std::vector<std::pair<TapButton*, Spot>> out;
    if (!scene()) return out;
    for (GameObject* o : scene()->ordered()) {
        auto* b = o->get<TapButton>();
        auto* box = o->get<BoxCollider>();
        if (!b || !b->enabled() || !box || !o->activeInHierarchy()) continue;
        if (auto s = spotOn(*box)) out.emplace_back(b, *s);
    }
    return out;
}

std::vector<std::pair<DragHandle*, Spot>> Sight::tools() const {
    std::vector<std::pair<DragHandle*, Spot>> out;
    if (!scene()) return out;
    for (GameObject* o : scene()->ordered()) {
        auto* h = o->get<DragHandle>();
        auto* box = o->get<BoxCollider>();
        // Unlike buttons, a disabled handle still counts.
        if (!h || !box || !o->activeInHierarchy()) continue;
        if (auto s = spotOn(*box)) out.emplace_back(h, *s);
    }
    return out;
}

std::vector<GameObject*> Sight::hints() const {
    std::vector<GameObject*> out;
    if (!scene()) return out;
    for (GameObject* o : scene()->ordered()) {
        // Matches only at the start of the name.
        if (o->name().rfind("HandPoint", 0) != 0 || !o->activeInHierarchy()) continue;
        if (auto* v = o->get<SpriteView>(); v && v->enabled()) out.push_back(o);
    }
    return out;
}

bool Sight::shown(const std::string& name) const {
    GameObject* o = find(name);
    auto* v = o ? o->get<SpriteView>() : nullptr;
    return v && v->enabled() && o->activeInHierarchy();
}

bool Sight::cameraMoving() const {
    Camera* cam = camera();
    return cam && scene()->tweens().isMoving(cam->object());
}

}  // namespace bw::stuck
