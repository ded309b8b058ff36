#pragma once
// Pointer down, drag and release on the frontmost collider under the primary pointer, delivered
// to every component of its object, enabled or not.
#include <vector>

#include "platform/handle.h"

namespace bw {

class Engine;
class BoxCollider;

class PointerEvents {
  public:
    // The object the current press went down on (empty when none).
    ObjectRef pressed() const { return object_; }

  private:
    friend class EngineHost;  // runs it each frame and clears it with the scene
    void dispatch(Engine& engine);
    void reset();
    bool pressLive() const;
    Ref<BoxCollider> collider_;
    ObjectRef object_;
    std::vector<Ref<Component>> receivers_;
    bool active_ = false;
};

}  // namespace bw
