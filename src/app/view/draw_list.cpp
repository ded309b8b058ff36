#include "view/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"
#include "platform/trig.h"

namespace bw::view {

namespace {

float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

Color clampColor(Color c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

bool hasTransformAnimation(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* a = dynamic_cast<const Animation*>(c.get());
            a && !a->removed() && a->mode == AnimationMode::Transform)
            return true;
    return false;
}

Mat4 drawnLocal(const GameObject& o) {
    Vec3 pos = o.localPosition();
    Vec3 scl = o.localScale();
    float turn = 0;
    for (const auto& c : o.components()) {
        auto* a = dynamic_cast<const Animation*>(c.get());
        if (!a || a->removed()) continue;
        PoseOffset off = a->offset();
        pos += off.position;
        turn += off.rotation;
        scl = scale(scl, off.scale);
    }
    Quat q = Quat::fromEuler(o.localEuler());
    if (turn != 0) q = q * Quat::fromEuler({0, 0, turn});
    return Mat4::trs(pos, q, scl);
}

struct Item {
    int order;
    float z;
    uint64_t creation;
    size_t first, count;  // range in the unsorted quad list
};

float length2(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

Mat4 drawnMatrix(const GameObject& object) {
    bool any = false;
    for (const GameObject* p = &object; p && !any; p = p->parent()) any = hasTransformAnimation(*p);
    if (!any) return object.worldMatrix();
    Mat4 m = drawnLocal(object);
    for (const GameObject* p = object.parent(); p; p = p->parent()) m = drawnLocal(*p) * m;
    return m;
}

Vec2 worldToDesign(const FrameView& view, Vec3 world) {
    float unit = kScreenHeight / (2 * view.halfHeight);  // design pixels a world unit
    return {(world.x - view.cameraPosition.x) * unit + kScreenWidth / 2,
            (world.y - view.cameraPosition.y) * unit + kScreenHeight / 2};
}

FrameView buildFrame(Engine& engine, const Scene* scene) {
    FrameView view;
    if (!scene) return view;
    if (Camera* cam = scene->mainCamera()) {
        view.hasCamera = true;
        view.background = clampColor(cam->background);
        view.background.a = 1;
        view.cameraPosition = cam->object().position();
        if (cam->halfHeight > 0) view.halfHeight = cam->halfHeight;
    }
    const float unit = kScreenHeight / (2 * view.halfHeight);
    const SpriteCatalogue& sprites = engine.sprites();

    std::vector<DrawQuad> quads;
    std::vector<Item> items;
    auto visible = [](const DrawQuad& q) {
        float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
        for (const Vec2& c : q.corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        return x1 > 0 && x0 < kScreenWidth && y1 > 0 && y0 < kScreenHeight;
    };

    for (GameObject* o : scene->ordered()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        auto views = o->getAll<SpriteView>();
        auto emitters = o->getAll<ParticleEmitter>();
        if (views.empty() && emitters.empty()) continue;
        Mat4 m = drawnMatrix(*o);
        Vec3 origin = m.column(3);
        // Only what is behind the camera is left out; every depth in front of it is drawn.
        if (view.hasCamera && origin.z < view.cameraPosition.z) continue;
        uint64_t creation = std::numeric_limits<uint64_t>::max();

        for (SpriteView* v : views) {
            creation = std::min(creation, v->creationOrder());
            if (!v->enabled() || v->sprite.empty()) continue;
            Color color = clampColor(v->color);
            if (color.a <= 0) continue;
            Vec2 size = v->size();
            Vec2 pivot = v->pivot();
            DrawQuad q;
            q.sprite = sprites.idOf(v->sprite);
            if (q.sprite < 0) q.missingName = v->sprite;
            q.color = color;
            float l = -pivot.x * size.x, r = (1 - pivot.x) * size.x;
            float b = -pivot.y * size.y, t = (1 - pivot.y) * size.y;
            const Vec3 local[4] = {{l, t, 0}, {r, t, 0}, {r, b, 0}, {l, b, 0}};
            for (int i = 0; i < 4; ++i)
                q.corners[i] = worldToDesign(view, m.transformPoint(local[i]));
            Vec3 ax = m.column(0), ay = m.column(1);
            q.textureWidth = std::fabs(size.x) * length2(ax) * unit;
            q.textureHeight = std::fabs(size.y) * length2(ay) * unit;
            const float eps = 1e-4f;
            q.axisAligned = std::fabs(ax.y) < eps * length2(ax) &&
                            std::fabs(ay.x) < eps * length2(ay) && ax.x > 0 && ay.y > 0;
            if (!visible(q)) continue;
            items.push_back({v->sortingOrder, origin.z, v->creationOrder(), quads.size(), 1});
            quads.push_back(std::move(q));
        }

        for (ParticleEmitter* e : emitters) {
            if (!e->enabled() || e->particles().empty()) continue;
            int id = e->sprite.empty() ? kSoftDot : sprites.idOf(e->sprite);
            Vec2 aspect{1, 1};
            if (id >= 0) {
                Vec2 s = sprites.get(id)->size;
                float big = std::max(s.x, s.y);
                aspect = {s.x / big, s.y / big};
            }
            float texSize =
                std::max({std::fabs(e->startSize), std::fabs(e->endSize), 0.01f}) * unit;
            size_t first = quads.size();
            for (const Particle& p : e->particles()) {
                float k = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
                Color c{e->startColor.r + (e->endColor.r - e->startColor.r) * k,
                        e->startColor.g + (e->endColor.g - e->startColor.g) * k,
                        e->startColor.b + (e->endColor.b - e->startColor.b) * k,
                        e->startColor.a + (e->endColor.a - e->startColor.a) * k};
                c = clampColor(c);
                if (c.a <= 0 || p.size <= 0) continue;
                DrawQuad q;
                q.sprite = id;
                if (id == kMissingSprite) q.missingName = e->sprite;
                q.color = c;
                float hw = p.size * aspect.x / 2, hh = p.size * aspect.y / 2;
                float a = p.rotation * kDegToRad, cs = trig::cos(a), sn = trig::sin(a);
                const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
                for (int i = 0; i < 4; ++i) {
                    Vec3 w{p.position.x + local[i].x * cs - local[i].y * sn,
                           p.position.y + local[i].x * sn + local[i].y * cs, p.position.z};
                    q.corners[i] = worldToDesign(view, w);
                }
                q.textureWidth = texSize * aspect.x;
                q.textureHeight = texSize * aspect.y;
                q.axisAligned = false;
                q.batch = static_cast<int>(items.size());
                if (!visible(q)) continue;
                quads.push_back(std::move(q));
            }
            if (quads.size() > first)
                items.push_back({e->sortingOrder, origin.z, creation, first, quads.size() - first});
        }
    }

    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.creation < b.creation;
    });
    view.quads.reserve(quads.size());
    for (const Item& it : items)
        for (size_t i = 0; i < it.count; ++i) view.quads.push_back(std::move(quads[it.first + i]));
    return view;
}

}  // namespace bw::view
