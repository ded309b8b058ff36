/*
 * Advances bodies in fixed steps, reports new trigger contacts and casts rays against colliders.
 * simulate turns game time into a number of due steps; each step moves the bodies, gathers
 * colliders, and compares the overlapping pairs with touching_, the pairs of the step before, so a
 * lasting contact is reported once. Rays skip triggers and change no state.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/box_collider.h"
#include "platform/rigid_body.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw {

void Physics::reset() {
    steps_ = 0;
    started_ = false;
    touching_.clear();
}

void Physics::simulate(Scene& scene, double now) {
    if (!started_) {
        started_ = true;
        origin_ = now;
    }
    // Steps are counted from the origin rather than summed from frame times, so rounding doesn't
    // build up: 0.05 seconds after the origin, two steps are due. The epsilon keeps a time just
    // short of a boundary from losing its step.
    auto due = static_cast<int64_t>(std::floor((now - origin_) / kFixedStep + kTimeEpsilon));
    // A stall never makes physics run more than a handful of steps in one frame.
    if (due - steps_ > 8) steps_ = due - 8;
    while (steps_ < due) {
        ++steps_;
        step(scene, static_cast<float>(kFixedStep));
    }
}

void Physics::step(Scene& scene, float dt) {
    // Without a body nothing falls and no trigger contact can begin.
    if (scene.bodyCount() == 0) {
        touching_.clear();
        return;
    }
    // Overlaps are tested only after this loop, when all bodies have moved.
    std::vector<BoxCollider*> triggers, bodies;
    for (GameObject* o : scene.ordered()) {
        if (!o->activeInHierarchy()) continue;
        RigidBody* body = o->get<RigidBody>();
        if (body && body->enabled()) {
            Vec3 v = body->velocity;
            if (body->useGravity) v += gravity * dt;
            // For a drag of zero or more the factor stays between 0 and 1, so strong drag slows a
            // body but can't reverse it. A drag of 50 halves the speed in each 0.02 second step.
            v = v * (1.0f / (1.0f + body->drag * dt));
            if (body->lockX) v.x = 0;
            if (body->lockY) v.y = 0;
            if (body->lockZ) v.z = 0;
            body->velocity = v;
            o->setPosition(o->position() + v * dt);
        }
        for (auto& up : o->components()) {
            auto* c = componentAs<BoxCollider>(up.get());
            if (!c || !c->live()) continue;
            // A disabled body isn't moved above, but its colliders can still enter triggers.
            if (c->isTrigger)
                triggers.push_back(c);
            else if (body)
                bodies.push_back(c);
        }
    }
    // Contacts that began in this step, in the order found, delivered after the step.
    std::vector<std::pair<ObjectRef, ObjectRef>> began;
    decltype(touching_) now;
    for (auto* t : triggers)
        for (auto* b : bodies) {
            if (&t->object() == &b->object() || !t->overlaps(*b)) continue;
            auto key = std::make_pair(t->handleId(), b->handleId());
            now.push_back(key);
            if (std::find(touching_.begin(), touching_.end(), key) == touching_.end())
                began.emplace_back(t->object().ref(), b->object().ref());
        }
    touching_ = std::move(now);
    // Handlers may remove either object or add components, hence the references, the index loop
    // and the check after each call. Only the trigger's object is told.
    for (auto& [trig, other] : began) {
        GameObject* t = trig.get();
        GameObject* o = other.get();
        if (!t || !o) continue;
        for (size_t i = 0; i < t->components().size(); ++i) {
            Component* c = t->components()[i].get();
            if (c->removed() || !c->started()) continue;
            c->onTriggerEnter(*o);
            if (!other.get() || !trig.get()) break;
        }
    }
}

std::vector<RayHit> Physics::raycastAll(const Scene& scene, const Ray& ray,
                                        float maxDistance) const {
    std::vector<RayHit> hits;
    for (GameObject* o : scene.ordered()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& up : o->components()) {
            auto* c = componentAs<BoxCollider>(up.get());
            if (!c || c->isTrigger || !c->live()) continue;
            float d;
            if (c->raycast(ray, d) && d <= maxDistance) hits.push_back({c, d});
        }
    }
    // Higher sorting order wins, then smaller z, then the later created view. An object without a
    // view counts as order 0.
    auto drawnOnTop = [](const BoxCollider* a, const BoxCollider* b) {
        const SpriteView* va = a->object().get<SpriteView>();
        const SpriteView* vb = b->object().get<SpriteView>();
        int oa = va ? va->sortingOrder : 0, ob = vb ? vb->sortingOrder : 0;
        if (oa != ob) return oa > ob;
        float za = a->object().position().z, zb = b->object().position().z;
        if (za != zb) return za < zb;
        uint64_t ca = va ? va->creationOrder() : 0, cb = vb ? vb->creationOrder() : 0;
        return ca > cb;
    };
    std::stable_sort(hits.begin(), hits.end(), [&](const RayHit& a, const RayHit& b) {
        if (std::fabs(a.distance - b.distance) > 1e-5f) return a.distance < b.distance;
        return drawnOnTop(a.collider, b.collider);
    });
    return hits;
}

}  // namespace bw
