#pragma once
// Base of everything that sits on a scene object.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/assert.h"
#include "platform/handle.h"
#include "platform/type_info.h"

namespace bw {

class Engine;
class Routine;

class Component {
  public:
    Component() = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // A fresh copy with the same settings (copies of template objects); null when the class
    // cannot be copied.
    virtual std::unique_ptr<Component> clone() const = 0;

    virtual const TypeInfo& type() const = 0;
    // The same, kept when the component is attached (invocations look it up often).
    const TypeInfo& typeInfo() const { return typeInfo_ ? *typeInfo_ : type(); }
    std::string_view typeName() const { return type().name; }

    GameObject& object() const {
        BW_ASSERT(object_, "component used before it is attached to an object");
        return *object_;
    }
    Engine& engine() const;
    ObjectRef objectRef() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an active object, and not removed.
    bool isActiveAndEnabled() const;
    bool removed() const { return removed_; }
    bool started() const { return started_; }

    SlotTable<Component>::Id handleId() const { return id_; }

    // Starts a timed routine owned by this component's object; it runs at once up to its first
    // wait.
    void startRoutine(Routine routine);

    // Engine hooks.
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual bool wantsUpdate() const { return false; }
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    // Whether a touch at it now would be taken and acted on (the idle hints glow what is).
    virtual bool answersTouch() const { return false; }
    // Right after the component is attached at run time, or once the whole scene file it
    // comes from is built; before any enable hook.
    virtual void awake() {}

  protected:
    // Copies the settings-level state only: a copy is a new component on no object yet.
    Component(const Component& other) : enabled_(other.enabled_) {}

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    SlotTable<Component>::Id id_{};
    bool enabled_ = true;
    bool removed_ = false;
    bool started_ = false;
    bool enableHookDone_ = false;  // the enable hook ran and no disable hook since
    int64_t eligibleSince_ = 0;    // frame in which it last became enabled on an active object
};

// Ends a component an object holds. One made on the heap (at run time, copies) is deleted; one
// made in its scene's arena (a scene file's) only destroyed: its memory goes with the scene.
class ComponentDeleter {
  public:
    ComponentDeleter() = default;
    template <class C>
    ComponentDeleter(std::default_delete<C>) {}  // NOLINT: made with new, as unique_ptr's are
    static ComponentDeleter inArena() {
        ComponentDeleter d;
        d.heap_ = false;
        return d;
    }
    void operator()(Component* c) const {
        if (heap_)
            delete c;
        else
            c->~Component();
    }

  private:
    bool heap_ = true;
};
using OwnedComponent = std::unique_ptr<Component, ComponentDeleter>;

template <class C>
std::unique_ptr<Component> cloneComponent(const C& c) {
    if constexpr (std::is_copy_constructible_v<C>)
        return std::make_unique<C>(c);
    else
        return nullptr;
}

template <class T>
Ref<T>::Ref(T* c) : id_(c ? c->handleId() : SlotTable<Component>::Id{}) {}

}  // namespace bw
