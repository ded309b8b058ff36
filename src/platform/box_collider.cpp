/*
 * Tests oriented boxes against rays and against each other in world space. Both tests first turn a
 * collider into a centre and three half-extent vectors, then compare projections onto axes, so
 * rotation, scale and skew need no cases of their own. Neither test looks at live(); that is a
 * separate question for the caller.
 */
#include "platform/box_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/sprite_view.h"

namespace bw {

BW_REGISTER_COMPONENT(BoxCollider, "BoxCollider")

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center);
    t.field("size", &BoxCollider::size);
    t.field("isTrigger", &BoxCollider::isTrigger);
}

namespace {

struct Box {
    Vec3 c;
    Vec3 axis[3];  // half-extent vectors in world space
};

Box worldBox(const BoxCollider& b) {
    Mat4 m = b.object().worldMatrix();
    Box box;
    box.c = m.transformPoint(b.center);
    for (int i = 0; i < 3; ++i) {
        Vec3 e{};
        // Half the size along one local axis: a size of 2 under a scale of 3 becomes a vector of
        // length 3.
        e[i] = b.size[i] * 0.5f;
        box.axis[i] = m.transformVector(e);
    }
    return box;
}

// Half the length of the box's shadow on l, which must be a unit vector. Half extents 1 in x and 2
// in y on (0.6, 0.8, 0) give 0.6 + 1.6 = 2.2.
float radiusOn(const Box& b, Vec3 l) {
    return std::fabs(dot(b.axis[0], l)) + std::fabs(dot(b.axis[1], l)) +
           std::fabs(dot(b.axis[2], l));
}

}  // namespace

bool BoxCollider::live() const {
    return enabled() && !removed() && object().activeInHierarchy();
}

Vec3 BoxCollider::worldCenter() const {
    return object().worldMatrix().transformPoint(center);
}

bool BoxCollider::raycast(const Ray& ray, float& distance) const {
    Box b = worldBox(*this);
    // Slab test along each axis of the box; a flat axis is a slab of zero thickness.
    float tmin = -1e30f, tmax = 1e30f;
    Vec3 normals[3];
    for (int i = 0; i < 3; ++i) {
        float len = length(b.axis[i]);
        if (len > 1e-9f) {
            normals[i] = b.axis[i] * (1.0f / len);
        } else {
            // A flat axis has no direction left to normalize, so the normal comes from the other
            // two: a box without depth gets the normal of its face.
            Vec3 n = cross(b.axis[(i + 1) % 3], b.axis[(i + 2) % 3]);
            float nl = length(n);
            if (nl < 1e-12f) return false;  // a line or a point: nothing to hit
            normals[i] = n * (1.0f / nl);
        }
    }
    for (int i = 0; i < 3; ++i) {
        Vec3 n = normals[i];
        // Projected half thickness of the box onto this normal (covers skewed boxes).
        float h = radiusOn(b, n);
        float o = dot(n, b.c - ray.origin);
        float d = dot(n, ray.direction);
        // The ray runs along this slab, so dividing by d is no use: it either starts between the
        // faces or misses.
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        // With the centre 5 ahead, h = 1 and d = 1, the ray enters at 4 and leaves at 6. A
        // negative d swaps the two.
        float t1 = (o - h) / d, t2 = (o + h) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        // A flat slab is entered and left at the same distance; the leeway keeps rounding from
        // losing that hit.
        if (tmin > tmax + 1e-6f) return false;
    }
    if (tmax < 0) return false;
    // A ray that starts inside the box has a negative entry and reports 0.
    distance = std::max(tmin, 0.0f);
    return true;
}

bool BoxCollider::overlaps(const BoxCollider& other) const {
    Box a = worldBox(*this), b = worldBox(other);
    Vec3 d = b.c - a.c;
    // Separating axes: 3 from each box and 9 cross products of their edges. A gap along one of
    // them proves the boxes apart.
    Vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
    for (int i = 0; i < 3; ++i) axes[n++] = b.axis[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[n++] = cross(a.axis[i], b.axis[j]);
    bool tested = false;
    for (int i = 0; i < n; ++i) {
        float len = length(axes[i]);
        // Flat axes and parallel edges give a zero vector, which names no direction to test.
        if (len < 1e-9f) continue;
        Vec3 l = axes[i] * (1.0f / len);
        tested = true;
        if (std::fabs(dot(d, l)) > radiusOn(a, l) + radiusOn(b, l)) return false;
    }
    // Flat boxes at the same depth: also test the view axis.
    Vec3 z{0, 0, 1};
    if (std::fabs(dot(d, z)) > radiusOn(a, z) + radiusOn(b, z) + 1e-4f) return false;
    // Nothing was tested only if both boxes have shrunk to points, which overlap when their
    // centres coincide.
    return tested || length(d) < 1e-6f;
}

void BoxCollider::fitToSprite() {
    if (auto* view = object().get<SpriteView>()) {
        Vec2 s = view->size();
        Vec2 p = view->pivot();
        size = {s.x, s.y, 0};
        // The collider's centre is measured from the pivot: a 2 x 1 sprite with pivot (0.5, 0)
        // gets the centre (0, 0.5). Without a SpriteView the old box stays.
        center = {(0.5f - p.x) * s.x, (0.5f - p.y) * s.y, 0};
    }
}

BoxCollider& ensureBoxCollider(GameObject& object) {
    if (auto* b = object.get<BoxCollider>()) return *b;
    auto* b = object.add<BoxCollider>();
    b->fitToSprite();
    return *b;
}

}  // namespace bw
