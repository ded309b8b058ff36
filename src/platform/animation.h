#pragma once
// Plays its clip while enabled: a sprite sequence (holds its frame when disabled) or a transform
// loop (an offset on the object's own pose, drawn only, removed when disabled).
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace bw {

enum class AnimationMode { Sprites, Transform };

struct PoseOffset {
    Vec3 position{};
    float rotation = 0;  // degrees about z
    Vec3 scale{1, 1, 1};
};

class Animation final : public Component {
    BW_COMPONENT(Animation)
  public:
    AnimationMode mode = AnimationMode::Sprites;
    std::vector<std::string> frames;  // sprite sequence
    float fps = 8.0f;
    bool loop = true;
    // Transform loop: one sine cycle of `period` seconds.
    Vec3 moveBy{};
    float rotateBy = 0;
    Vec2 scaleBy{0, 0};
    float period = 1.0f;

    PoseOffset offset() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

  private:
    float time_ = 0;
    int shown_ = -1;
};

}  // namespace bw
