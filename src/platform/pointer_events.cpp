/*
 * Follows one press from down to release. dispatch picks the front collider when the pointer goes
 * down, remembers the components to notify, and sends them drags while it is held and one release
 * at the end, even if the pointer has left the collider.
 */
#include "platform/pointer_events.h"

#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace bw {

void PointerEvents::reset() {
    collider_ = {};
    object_ = {};
    receivers_.clear();
    active_ = false;
}

bool PointerEvents::pressLive() const {
    BoxCollider* c = collider_.get();
    return c && c->live();
}

void PointerEvents::dispatch(Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return;
    const PrimaryPointer& p = engine.input().primary();

    if (active_ && !pressLive()) reset();  // the collider went: the press ends with no release

    if (active_ && p.up) {
        // The press is cleared before the calls, so handlers already see pressed() as empty.
        auto receivers = std::move(receivers_);
        reset();
        for (auto& r : receivers)
            if (Component* c = r.get()) c->onPointerUp();
        return;
    }
    if (active_ && p.held && !p.down) {
        for (auto& r : receivers_) {
            // An earlier handler may have ended the collider. reset empties the list being walked,
            // so the loop must stop at once.
            if (!pressLive()) {
                reset();
                break;
            }
            if (Component* c = r.get()) c->onPointerDrag();
        }
        return;
    }
    if (!p.down) return;

    Camera* cam = scene->mainCamera();
    if (!cam) return;
    auto hits = engine.physics().raycastAll(*scene, cam->screenRay(p.position));
    if (hits.empty()) return;
    BoxCollider* hit = hits.front().collider;
    GameObject& o = hit->object();
    collider_ = hit;
    object_ = o.ref();
    active_ = true;
    receivers_.clear();
    // Components not yet started miss the whole press, since this list also serves its drags and
    // release.
    for (auto& c : o.components())
        if (!c->removed() && c->started()) receivers_.emplace_back(c.get());
    // Copy: a handler may add components to the object.
    auto receivers = receivers_;
    for (auto& r : receivers)
        if (Component* c = r.get()) c->onPointerDown();
}

}  // namespace bw
