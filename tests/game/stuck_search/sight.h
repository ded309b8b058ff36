#pragma once
// What a child sees of a scene: what a press can reach and where, which buttons are live, which
// tools can be taken, which hints show. Every point here is a world point inside the view where a
// press lands on the thing meant (nothing in front of it), rounded as a script keeps it.
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace bw {
class BoxCollider;
class Camera;
class DragHandle;
class Engine;
class GameObject;
class Random;
class Scene;
class TapButton;
}  // namespace bw

namespace bw::stuck {

// A place to press: its script position and the world point that the runner makes of it.
struct Spot {
    ObjectRef object;  // what it lands on, if anything
    std::string text;  // NAME, NAME+dx,dy or x,y
    Vec3 world;
};

class Sight {
  public:
    explicit Sight(Engine& engine) : engine_(engine) {}

    Scene* scene() const;
    Camera* camera() const;
    bool inView(Vec3 world, float marginPixels = 3) const;
    // Whether a press at this world point reaches this collider before any other.
    bool reaches(Vec3 world, const BoxCollider& box) const;
    // Whether this world point lies over the collider at all.
    bool over(Vec3 world, const BoxCollider& box) const;
    // The point at (u, v) of the box's width and height, (0.5, 0.5) its middle.
    Vec3 pointOf(const BoxCollider& box, float u, float v) const;
    // A spot on the box: its middle if a press lands there, else a point around it; with a random
    // source, a random point of it.
    std::optional<Spot> spotOn(const BoxCollider& box, Random* random = nullptr) const;
    // The spot for a point of the object: NAME+dx,dy when its name finds it, else x,y.
    Spot spotAt(GameObject& object, Vec3 world) const;
    Spot spotAt(Vec3 world) const;
    // A random point of the view, at least `marginPixels` inside it.
    Vec3 anywhere(Random& random, float marginPixels = 8) const;

    // Every object whose collider a press can reach, with a spot on it.
    std::vector<Spot> touchable() const;
    // Enabled tap buttons that a press can reach.
    std::vector<std::pair<TapButton*, Spot>> liveButtons() const;
    // Drag handles whose object a press can reach.
    std::vector<std::pair<DragHandle*, Spot>> tools() const;
    // Pointing hands on screen: objects named HandPoint... with their sprite view on.
    std::vector<GameObject*> hints() const;
    // Whether the object's sprite view is on and the object active.
    bool shown(const std::string& name) const;
    bool cameraMoving() const;
    GameObject* find(const std::string& name) const;

  private:
    Engine& engine_;
};

}  // namespace bw::stuck
