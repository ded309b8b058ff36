#pragma once
// Fixed-step physics: bodies fall, triggers report the bodies that enter them, rays find colliders.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace bw {

class Scene;
class BoxCollider;

struct RayHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
};

class Physics {
  public:
    static constexpr double kFixedStep = 0.02;
    Vec3 gravity{0, -9.81f, 0};

    // Enabled, non-trigger colliders of active objects that the ray meets, nearest first; ties
    // go to what is drawn on top.
    std::vector<RayHit> raycastAll(const Scene& scene, const Ray& ray,
                                   float maxDistance = 1e8f) const;
    int64_t stepsDone() const { return steps_; }

  private:
    friend class EngineHost;  // steps it each frame and clears it with the scene
    // Runs the fixed steps that fall due by `now` (seconds of game time).
    void simulate(Scene& scene, double now);
    void reset();
    void step(Scene& scene, float dt);
    int64_t steps_ = 0;
    bool started_ = false;
    double origin_ = 0;
    std::vector<std::pair<SlotTable<Component>::Id, SlotTable<Component>::Id>> touching_;
};

}  // namespace bw
