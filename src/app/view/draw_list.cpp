/*
 * Turns a scene into a flat list of quads in design pixels, back to front. buildFrame collects the
 * quads object by object, with one Item for each drawn sprite or emitter giving its range of
 * quads; it sorts the items, then moves the quads out in that order with the glows slipped in
 * between. spriteSizes goes through the same matrix and size helpers, so its sizes agree with
 * those of the sprite quads. Nothing is kept between calls.
 */
#include "view/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <optional>

#include "platform/animation.h"
#include "platform/box_collider.h"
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

// NaN is tested first because std::clamp would hand it back unchanged; as 0 it makes a colour with
// a NaN alpha invisible.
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

// The local matrix with the animations' offsets laid over the object's own pose: positions and
// turns add up over the components, and scales combine one after another. The object itself is not
// changed.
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

// What gets sorted: a sprite is a range of one quad, an emitter the run of its particles. The
// range is held as indices because the quad list may reallocate while it grows. The object is kept
// for placing the glows.
struct Item {
    int order;
    float z;
    uint64_t creation;
    size_t first, count;  // range in the unsorted quad list
    const GameObject* object;
};

// Length in the view plane. z is left out since the projection drops it too, so a sprite tilted
// out of the plane measures shorter.
float length2(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A local rectangle's corners on the design surface: top left, top right, bottom right, bottom
// left.
void rectCorners(const FrameView& view, const Mat4& m, float l, float r, float b, float t,
                 Vec2 out[4]) {
    const Vec3 local[4] = {{l, t, 0}, {r, t, 0}, {r, b, 0}, {l, b, 0}};
    for (int i = 0; i < 4; ++i) out[i] = worldToDesign(view, m.transformPoint(local[i]));
}

void spriteCorners(const FrameView& view, const Mat4& m, const SpriteView& v, Vec2 out[4]) {
    Vec2 size = v.size(), pivot = v.pivot();
    // The pivot is a fraction of the size, from the bottom left: a 2 x 1 sprite with pivot (0.5,
    // 0) spans x from -1 to 1 and y from 0 to 1.
    rectCorners(view, m, -pivot.x * size.x, (1 - pivot.x) * size.x, -pivot.y * size.y,
                (1 - pivot.y) * size.y, out);
}

// The view's size in design pixels under the matrix, and whether it stays upright.
SpriteSize sizeUnder(const Mat4& m, const SpriteView& v, float unit) {
    Vec2 size = v.size();
    // The first two columns are where the local x and y axes end up, so their lengths are the
    // scale on screen: width 2 under scale 1.5 at 100 pixels a unit gives 300.
    Vec3 ax = m.column(0), ay = m.column(1);
    SpriteSize s;
    s.width = std::fabs(size.x) * length2(ax) * unit;
    s.height = std::fabs(size.y) * length2(ay) * unit;
    const float eps = 1e-4f;
    // The tolerance is relative to each axis, so the answer does not depend on scale. The sign
    // tests turn down mirrored and half-turned sprites, and an axis of zero length fails the
    // strict comparisons.
    s.axisAligned = std::fabs(ax.y) < eps * length2(ax) && std::fabs(ay.x) < eps * length2(ay) &&
                    ax.x > 0 && ay.y > 0;
    return s;
}

// Design pixels a world unit under the scene's camera.
float unitOf(const Scene& scene) {
    const Camera* cam = scene.mainCamera();
    // The same fallback as in buildFrame, which also keeps the division below away from zero.
    const float halfHeight = cam && cam->halfHeight > 0 ? cam->halfHeight : FrameView{}.halfHeight;
    return kScreenHeight / (2 * halfHeight);
}

bool visible(const DrawQuad& q) {
    // Compares the bounding box, so a turned quad may be kept when only its box reaches the
    // screen. A quad that merely touches the edge is dropped.
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const Vec2& c : q.corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return x1 > 0 && x0 < kScreenWidth && y1 > 0 && y0 < kScreenHeight;
}

bool within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The glow around a thing that would answer a touch: the halo sprite over the object's own
// sprite (or, without one shown, its collider), a little larger all round, fading in and then
// breathing slowly.
std::optional<DrawQuad> glowQuad(const FrameView& view, const GameObject& o, double age,
                                 const SpriteCatalogue& sprites) {
    Vec2 c[4];
    const SpriteView* shown = nullptr;
    for (const SpriteView* v : o.getAll<SpriteView>())
        if (v->enabled() && !v->sprite.empty() && v->color.a > 0) {
            shown = v;
            break;
        }
    if (shown) {
        // A sprite is followed with its animation offsets; the collider below is measured with the
        // plain world matrix.
        spriteCorners(view, drawnMatrix(o), *shown, c);
    } else if (const BoxCollider* box = o.get<BoxCollider>()) {
        Vec3 h = box->size * 0.5f;
        rectCorners(view, o.worldMatrix(), box->center.x - h.x, box->center.x + h.x,
                    box->center.y - h.y, box->center.y + h.y, c);
    } else {
        return std::nullopt;
    }
    const double fade = std::clamp(age / kGlowFadeIn, 0.0, 1.0);
    // The wave is 0 at age 0, 1 after half a period and 0 again after a whole one, so once faded
    // in the alpha swings between kGlowLow and 1. At age 0 the fade makes it 0 and no quad is
    // returned.
    const double wave = 0.5 - 0.5 * std::cos(2 * kPi * age / kGlowPeriod);
    DrawQuad q;
    q.color = {1, 1, 1, static_cast<float>(fade * (kGlowLow + (1 - kGlowLow) * wave))};
    if (q.color.a <= 0) return std::nullopt;
    q.sprite = sprites.idOf(kGlowSprite);
    if (q.sprite < 0) q.missingName = kGlowSprite;
    // The rectangle's edges, grown about its middle.
    Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    Vec2 across = c[1] - c[0], down = c[3] - c[0];
    float w = std::sqrt(across.x * across.x + across.y * across.y);
    float h = std::sqrt(down.x * down.x + down.y * down.y);
    if (w <= 0 || h <= 0) return std::nullopt;
    const float unit = kScreenHeight / (2 * view.halfHeight);
    // The margin is in world units and is added on both sides, hence twice.
    float gw = w * kGlowGrowth + 2 * kGlowMargin * unit,
          gh = h * kGlowGrowth + 2 * kGlowMargin * unit;
    // Half edges along the rectangle's own directions, so the glow turns with the object: a width
    // of 100 grown to 120 gives across * 0.6, which is 60 pixels either side of the middle.
    Vec2 u = across * (gw / w / 2), d = down * (gh / h / 2);
    q.corners[0] = mid - u - d;
    q.corners[1] = mid + u - d;
    q.corners[2] = mid + u + d;
    q.corners[3] = mid - u + d;
    q.textureWidth = gw;
    q.textureHeight = gh;
    const float eps = 1e-4f;
    q.axisAligned =
        std::fabs(across.y) < eps * w && std::fabs(down.x) < eps * h && across.x > 0 && down.y < 0;
    if (!visible(q)) return std::nullopt;
    return q;
}

}  // namespace

// One animated object anywhere up the parent chain means the whole chain is rebuilt from local
// matrices, each parent multiplied on the left; otherwise the object's own world matrix serves.
Mat4 drawnMatrix(const GameObject& object) {
    bool any = false;
    for (const GameObject* p = &object; p && !any; p = p->parent()) any = hasTransformAnimation(*p);
    if (!any) return object.worldMatrix();
    Mat4 m = drawnLocal(object);
    for (const GameObject* p = object.parent(); p; p = p->parent()) m = drawnLocal(*p) * m;
    return m;
}

// Unlike buildFrame, this also reports sprites that are inactive, disabled, transparent or off the
// screen. Destroyed objects and names that the catalogue cannot resolve are left out, and a null
// scene gives an empty list.
std::vector<SpriteSize> spriteSizes(Engine& engine, const Scene* scene) {
    std::vector<SpriteSize> out;
    if (!scene) return out;
    const float unit = unitOf(*scene);
    for (const GameObject* o : scene->ordered()) {
        if (o->destroyed()) continue;
        auto views = o->getAll<SpriteView>();
        if (views.empty()) continue;
        const Mat4 m = drawnMatrix(*o);
        for (const SpriteView* v : views) {
            const int id = v->sprite.empty() ? kMissingSprite : engine.sprites().idOf(v->sprite);
            if (id < 0) continue;
            SpriteSize s = sizeUnder(m, *v, unit);
            s.sprite = id;
            out.push_back(s);
        }
    }
    return out;
}

// The camera's position lands in the middle of the design surface. y still grows upwards, and
// depth has no effect on size or place.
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

    for (GameObject* o : scene->ordered()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        auto views = o->getAll<SpriteView>();
        auto emitters = o->getAll<ParticleEmitter>();
        if (views.empty() && emitters.empty()) continue;
        Mat4 m = drawnMatrix(*o);
        // The animated origin gives one depth to all the object's sprites and emitters; particles
        // are not sorted by their own z.
        Vec3 origin = m.column(3);
        // Only what is behind the camera is left out; every depth in front of it is drawn.
        if (view.hasCamera && origin.z < view.cameraPosition.z) continue;
        // Lowered to the earliest creation order among the object's sprites, disabled ones
        // included, for its emitters to sort by. With sprites 5 and 9 at equal order and depth,
        // the particles come after 5 and before 9. Without a sprite they keep the maximum and come
        // after the sprites they tie with.
        uint64_t creation = std::numeric_limits<uint64_t>::max();

        for (SpriteView* v : views) {
            creation = std::min(creation, v->creationOrder());
            if (!v->enabled() || v->sprite.empty()) continue;
            Color color = clampColor(v->color);
            if (color.a <= 0) continue;
            DrawQuad q;
            q.sprite = sprites.idOf(v->sprite);
            if (q.sprite < 0) q.missingName = v->sprite;
            q.color = color;
            spriteCorners(view, m, *v, q.corners);
            const SpriteSize size = sizeUnder(m, *v, unit);
            q.textureWidth = size.width;
            q.textureHeight = size.height;
            q.axisAligned = size.axisAligned;
            if (!visible(q)) continue;
            // quads.size() is the index the quad is about to get, so the item must be pushed
            // before the quad.
            items.push_back({v->sortingOrder, origin.z, v->creationOrder(), quads.size(), 1, o});
            quads.push_back(std::move(q));
        }

        for (ParticleEmitter* e : emitters) {
            if (!e->enabled() || e->particles().empty()) continue;
            int id = e->sprite.empty() ? kSoftDot : sprites.idOf(e->sprite);
            Vec2 aspect{1, 1};
            if (id >= 0) {
                Vec2 s = sprites.get(id)->size;
                // The longer side becomes 1, so a particle's size is its longer side: a 200 x 100
                // sprite gives (1, 0.5).
                float big = std::max(s.x, s.y);
                aspect = {s.x / big, s.y / big};
            }
            // One texture size for the whole emitter, from the larger end of its size range, so it
            // does not change as particles grow or shrink. The floor keeps it above zero.
            float texSize =
                std::max({std::fabs(e->startSize), std::fabs(e->endSize), 0.01f}) * unit;
            size_t first = quads.size();
            for (const Particle& p : e->particles()) {
                // At age 0.5 of a life of 2, k is 0.25, a quarter of the way to the end colour. A
                // particle without a life takes the end colour.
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
                    // Particle positions are taken as world points: only the particle's own turn
                    // is applied, not the object's matrix.
                    Vec3 w{p.position.x + local[i].x * cs - local[i].y * sn,
                           p.position.y + local[i].x * sn + local[i].y * cs, p.position.z};
                    q.corners[i] = worldToDesign(view, w);
                }
                q.textureWidth = texSize * aspect.x;
                q.textureHeight = texSize * aspect.y;
                q.axisAligned = false;
                // The index this emitter's item will get below, shared by all its particles. It is
                // taken before sorting, so it tells emitters apart but says nothing of the drawing
                // order.
                q.batch = static_cast<int>(items.size());
                if (!visible(q)) continue;
                quads.push_back(std::move(q));
            }
            if (quads.size() > first)
                items.push_back(
                    {e->sortingOrder, origin.z, creation, first, quads.size() - first, o});
        }
    }

    // A larger z is farther away and is drawn earlier, but only within one sorting order: (order
    // 0, z 5), (order 0, z 2), (order 1, z 9) are drawn in that sequence. On a full tie the order
    // of collection stands.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.creation < b.creation;
    });
    // Each glow goes just under the first thing drawn of its object (or of its children), so
    // the halo shows round it; a glow with nothing of its own drawn goes on top.
    std::vector<std::pair<size_t, DrawQuad>> glows;
    for (const IdleHints::Glow& g : engine.hints().glowing()) {
        const GameObject* o = g.object.get();
        if (!o) continue;
        auto q = glowQuad(view, *o, engine.time() - g.since, sprites);
        if (!q) continue;
        size_t at = 0;
        while (at < items.size() && !within(items[at].object, o)) ++at;
        glows.emplace_back(at, std::move(*q));
    }
    // The merge below walks the glows once, so they must be in order of index; those with the same
    // index keep the order of the hints.
    std::stable_sort(glows.begin(), glows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    view.quads.reserve(quads.size() + glows.size());
    auto glow = glows.begin();
    // Runs one step past the last item to put out the glows that go on top.
    for (size_t k = 0; k <= items.size(); ++k) {
        for (; glow != glows.end() && glow->first == k; ++glow)
            view.quads.push_back(std::move(glow->second));
        if (k == items.size()) break;
        const Item& it = items[k];
        // Moving is fine here because each quad belongs to exactly one item.
        for (size_t i = 0; i < it.count; ++i) view.quads.push_back(std::move(quads[it.first + i]));
    }
    return view;
}

}  // namespace bw::view
