#pragma once
// The objects of one loaded scene, their lifecycle, and the order in which the frame visits them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/scene_arena.h"
#include "platform/tween.h"

namespace bw {

class Camera;

// Ends an object the scene holds: deleted when it was made in play, only destroyed when it was
// made in the scene's arena (its memory goes with the scene).
class ObjectDeleter {
  public:
    ObjectDeleter() = default;
    static ObjectDeleter onHeap() { return ObjectDeleter(true); }
    static ObjectDeleter inArena() { return ObjectDeleter(false); }
    void operator()(GameObject* o) const;

  private:
    explicit ObjectDeleter(bool heap) : heap_(heap) {}
    bool heap_ = true;
};
using OwnedObject = std::unique_ptr<GameObject, ObjectDeleter>;

class Scene {
  public:
    // The arena's first block: what the same file's build took before, when known.
    Scene(Engine& engine, std::string name, size_t arenaBytes = 0);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }

    GameObject* create(std::string name, GameObject* parent = nullptr);
    // Room for that many objects (the scene loader knows them before it makes them).
    void reserveObjects(size_t n) { owned_.reserve(n); }
    // A copy of a template object at the scene root: transform, tag, active flag, components.
    GameObject* instantiate(const GameObject& original);

    // First active object of that name, in file order, depth first; copies come after.
    // Logs one error line when there is none.
    GameObject* find(std::string_view name) const;
    // The same without the error line.
    GameObject* tryFind(std::string_view name) const;
    // Any object of that name, active or not (scene files, tests and checks).
    GameObject* findAny(std::string_view name) const;
    // The object and its component T; one error line when either is missing.
    template <class T>
    T* findComponent(std::string_view name) const {
        GameObject* o = find(name);
        if (!o) return nullptr;
        T* c = o->get<T>();
        if (!c) missingComponent(*o, T::staticType().name);
        return c;
    }
    void missingComponent(const GameObject& o, std::string_view type) const;

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every live object, depth first in file order.
    const std::vector<GameObject*>& ordered() const;
    Camera* mainCamera() const;

    TweenService& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }

    // Physical bodies attached and not removed; physics has nothing to do without one.
    int bodyCount() const { return bodies_; }
    int64_t frame() const;
    // Bytes its file's build took from the arena.
    size_t arenaUsed() const { return arena_.used(); }

  private:
    // The engine's own: the host builds scenes and runs the frame's phases, objects and
    // components report what happens to them.
    friend class EngineHost;
    friend class GameObject;
    friend class Component;

    // Frame phases.
    void runStarts(int64_t frame);
    void runUpdates();
    void endOfFrame();

    // Called by objects and components.
    void componentAttached(Component& c);
    void componentEnabledChanged(Component& c, bool enabled);
    void activeChanged(GameObject& o, bool active);
    void removeComponent(Component& c);
    void destroyObject(GameObject& o);
    void attachRoot(GameObject* o);
    void detachRoot(GameObject* o);
    void hierarchyChanged() { orderDirty_ = true; }
    void countBody(int change) { bodies_ += change; }
    // While a scene file is built no hook runs; finishing runs the awake hooks, then the enable
    // hooks, in file order. Only a file's build takes the arena: a scene built by code (tests,
    // benches) puts its objects on the heap like play does.
    void beginLoading(bool inArena = false) {
        loading_ = true;
        inArena_ = inArena;
    }
    void finishLoading();

    // What the scene's file builds (objects, their child and component lists, components) is
    // made in one arena, freed whole with the scene; what play makes later goes on the heap, so
    // a long stay in a scene does not grow the arena. Null outside the build.
    SceneArena* arena() { return loading_ && inArena_ ? &arena_ : nullptr; }

    void enableHooks(Component& c);
    void disableHooks(Component& c);
    void markEligible(Component& c);
    void visit(GameObject* o, std::vector<GameObject*>& out) const;

    // Declared first: it outlives everything made in it.
    SceneArena arena_;
    Engine* engine_;
    std::string name_;
    std::vector<OwnedObject> owned_;
    std::vector<GameObject*> roots_;
    mutable std::vector<GameObject*> ordered_;
    mutable bool orderDirty_ = true;
    std::vector<Component*> pendingComponents_;
    std::vector<GameObject*> pendingObjects_;
    bool loading_ = false;
    bool inArena_ = false;
    bool startsPending_ = false;  // some component may have a start hook due
    int bodies_ = 0;
    std::vector<GameObject*> scratch_;  // the frame's object list, kept to save allocations
    // Declared last: routines and tweens go first when the scene is torn down.
    TweenService tweens_;
    RoutineScheduler routines_;
};

}  // namespace bw
