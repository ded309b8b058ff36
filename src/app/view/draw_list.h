#pragma once
// What a frame shows, in drawing order: every sprite view and particle of the current scene as
// a quad on the design surface, with the idle hints' glow under what would answer a touch. No
// SDL here, so the order and the geometry are tested alone.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bw {
class Engine;
class GameObject;
class Scene;
}  // namespace bw

namespace bw::view {

// Sprite ids at or above 0 index the catalogue; these draw made-up textures.
constexpr int kMissingSprite = -1;  // a checker box: the catalogue lacks the name
constexpr int kSoftDot = -2;        // particles without a sprite

// The idle hints' glow: a halo sprite a little larger than the glowing thing (by kGlowGrowth and
// kGlowMargin world units on every side), fading in over kGlowFadeIn seconds, then breathing
// between kGlowLow and full strength every kGlowPeriod seconds.
inline constexpr const char* kGlowSprite = "ui_hint_glow";
inline constexpr float kGlowGrowth = 1.15f;
inline constexpr float kGlowMargin = 0.22f;
inline constexpr double kGlowFadeIn = 0.5;
inline constexpr double kGlowPeriod = 1.6;
inline constexpr double kGlowLow = 0.55;

struct DrawQuad {
    int sprite = kMissingSprite;
    std::string missingName;  // for kMissingSprite
    // Design-surface points (y up) of the image's top-left, top-right, bottom-right and
    // bottom-left corners: a mirrored sprite has them swapped.
    Vec2 corners[4];
    Color color;  // each channel within 0..1, alpha above 0
    // The size to rasterise at, in design pixels (a particle burst shares one texture).
    float textureWidth = 1, textureHeight = 1;
    // Not turned and not mirrored: drawn as a plain rectangle.
    bool axisAligned = true;
    int batch = -1;  // quads of one emitter share a batch number
};

struct FrameView {
    bool hasCamera = false;
    Color background{0.55f, 0.78f, 0.95f, 1};
    Vec3 cameraPosition{0, 0, -10};
    float halfHeight = 3.6f;
    std::vector<DrawQuad> quads;
};

// A catalogue sprite and the size it is rasterised at, in design pixels.
struct SpriteSize {
    int sprite = kMissingSprite;
    float width = 1, height = 1;
    bool axisAligned = true;
};

// Every sprite view of the scene with a catalogue sprite, shown or not (inactive, disabled,
// transparent or out of view), at the size its object gives it now: what the scene may draw
// before anything grows, known as soon as it is loaded.
std::vector<SpriteSize> spriteSizes(Engine& engine, const Scene* scene);

// The object's world matrix with the drawn-only offsets of its and its parents' transform
// animations.
Mat4 drawnMatrix(const GameObject& object);

// World point to design surface through the camera of the view.
Vec2 worldToDesign(const FrameView& view, Vec3 world);

// The quads of the scene's current state: sprite views by sorting order, then larger z first,
// then creation; particle emitters at their sorting order; the glow of each thing the idle hints
// name just under the thing. Quads wholly outside the view are left out.
FrameView buildFrame(Engine& engine, const Scene* scene);

}  // namespace bw::view
