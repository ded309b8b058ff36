#pragma once
// A named node of a scene: transform, hierarchy, active flag, tag and components.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/scene_arena.h"

namespace bw {

class Scene;
class GameObject;

// In the scene's arena for an object of the scene's file, on the heap for one made in play.
using ChildList = std::vector<GameObject*, ArenaAllocator<GameObject*>>;
using ComponentList = std::vector<OwnedComponent, ArenaAllocator<OwnedComponent>>;

// The component as a T, or null. A final class is matched by its type record alone, which is
// much cheaper than a dynamic cast (the frame asks every object for its colliders and bodies).
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return &c->typeInfo() == &T::staticType() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

// From a 32-byte boundary, so that what a move reads and writes (the front, to worldKept_) lies
// on one cache line.
class alignas(32) GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    ObjectRef ref() const { return ObjectRef(id_); }
    SlotTable<GameObject>::Id handleId() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // Active state: its own flag, and whether it and every parent are on.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }
    // Goes at the end of the frame, with its children; handles read empty at once.
    void destroy();

    // Hierarchy. Re-parenting keeps the world position, rotation and scale unless told not to.
    GameObject* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    void setParent(GameObject* parent, bool keepWorld = true);

    // Transform. Euler angles are degrees; reading one gives it in [0, 360).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        transformChanged();
    }
    Vec3 localEuler() const;
    void setLocalEuler(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        transformChanged();
    }

    Vec3 position() const;
    // Nothing happens under a parent whose world matrix is singular.
    void setPosition(Vec3 world) {
        const Mat4* inv = parentInverse_;
        if (!inv) [[unlikely]] {
            if (!parent_) return setLocalPosition(world);
            if (!(inv = keepParentInverse())) return;
        }
        setLocalPosition(inv->transformPoint(world));
    }
    // The parent's inverse world matrix when it is kept and setPosition needs nothing more
    // (null otherwise): world moves of many objects a frame check it before they make a point.
    const Mat4* keptParentInverse() const { return parentInverse_; }
    Quat rotation() const;
    Vec3 euler() const { return rotation().toEuler(); }
    void setEuler(Vec3 worldDegrees);
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    void setLossyScale(Vec3 world);

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const { return world(); }

    // Components. Lookups skip components that were removed this frame.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // While the scene is built from its file the component is made in the scene's arena.
    Component* addByType(const TypeInfo& type, bool runHooks = true);
    // Takes effect at the end of the frame; the component counts as gone for lookups at once.
    void remove(Component* component);
    const ComponentList& components() const { return components_; }

    // Room for that many components (the scene loader knows them before it makes them).
    void reserveComponents(size_t n) { components_.reserve(n); }
    void reserveChildren(size_t n) { children_.reserve(n); }
    // Attaches a component made elsewhere (the scene loader, copies).
    void attach(OwnedComponent component, bool runHooks = true);

  private:
    friend class Scene;
    void refreshActive(bool wasActive);
    void detachChild(GameObject* child);
    // The world matrix and its inverse are kept until the transform of this object or of a parent
    // changes. An object keeps its matrix only while every parent keeps theirs, so forgetting
    // stops at an object that has already forgotten.
    void transformChanged() {
        if (worldKept_) forgetWorld();
    }
    void forgetWorld();
    [[gnu::cold]] const Mat4* keepParentInverse() const;
    const Mat4& world() const { return worldKept_ ? world_ : keepWorld(); }
    const Mat4* inverseWorld() const {  // null when the world matrix is singular
        if (!inverseKept_) keepInverse();
        return invertible_ ? &inverseWorld_ : nullptr;
    }
    const Mat4& keepWorld() const;
    void keepInverse() const;

    // What a move reads and writes, together at the front: tweens move thousands of objects a
    // frame. The inverse follows, for the moves of the children.
    GameObject* parent_ = nullptr;
    // The parent's inverse world matrix while the parent keeps it and it exists, so that a world
    // move reads it at once. The parent clears it when it forgets its matrix, and a new parent
    // does; the parent outlives it (destroying an object destroys its children).
    mutable const Mat4* parentInverse_ = nullptr;
    Vec3 localPosition_{};
    mutable bool worldKept_ = false;
    mutable bool inverseKept_ = false;  // only while the world matrix is kept
    mutable bool invertible_ = false;
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 inverseWorld_;
    mutable Mat4 world_;
    Scene* scene_;
    SlotTable<GameObject>::Id id_{};
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    ChildList children_;
    ComponentList components_;
};

}  // namespace bw
