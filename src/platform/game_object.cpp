/*
 * Works out a node's place and active state from its own values and those up its parent chain, and
 * passes scene-wide matters (activation, removal, roots) to the Scene. World matrices are computed
 * on demand by keepWorld and kept until a setter calls transformChanged, which forgets them down
 * the tree. A node keeps its matrix only while its parents keep theirs; stopping early when
 * forgetting, and the parentInverse_ pointers into a parent, both rest on that.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"

namespace bw {

SlotTable<GameObject>& objectTable() {
    static SlotTable<GameObject> table;
    return table;
}

ObjectRef::ObjectRef(const GameObject* object)
    : id_(object ? object->handleId() : SlotTable<GameObject>::Id{}) {}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene),
      name_(std::move(name)),
      children_(ArenaAllocator<GameObject*>(scene.arena())),
      components_(ArenaAllocator<OwnedComponent>(scene.arena())) {
    id_ = objectTable().add(this);
}

// The component slots are released first because components_ is destroyed only after this body, so
// each id_ can still be read.
GameObject::~GameObject() {
    for (auto& c : components_) componentTable().release(c->id_);
    objectTable().release(id_);
}

Engine& GameObject::engine() const {
    return scene_->engine();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return !destroyed_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, as refreshActive reports only a difference: switching on a
    // child of an inactive parent gives false and false, and the scene hears nothing.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    refreshActive(was);
}

void GameObject::refreshActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now) return;
    scene_->activeChanged(*this, now);
}

void GameObject::destroy() {
    if (destroyed_) return;
    scene_->destroyObject(*this);
}

void GameObject::detachChild(GameObject* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // A parent found below this object would close a ring, and every walk up parent_ would then
    // run for ever.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    bool was = activeInHierarchy();
    // All three walk the parent chain, so they are read while the old parent is still in place.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_)
        parent_->detachChild(this);
    else
        scene_->detachRoot(this);
    parent_ = parent;
    // Cleared here because transformChanged does nothing when this object keeps no matrix, and
    // setPosition would then go on using the old parent's inverse.
    parentInverse_ = nullptr;
    transformChanged();
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->attachRoot(this);
    scene_->hierarchyChanged();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        setLossyScale(ws);
    }
    refreshActive(was);
}

Vec3 GameObject::localEuler() const {
    return {normalizeAngle(localEuler_.x), normalizeAngle(localEuler_.y),
            normalizeAngle(localEuler_.z)};
}

void GameObject::setLocalEuler(Vec3 degrees) {
    localEuler_ = degrees;
    transformChanged();
}

Mat4 GameObject::localMatrix() const {
    return Mat4::trs(localPosition_, Quat::fromEuler(localEuler_), localScale_);
}

void GameObject::forgetWorld() {
    worldKept_ = false;
    inverseKept_ = false;
    for (GameObject* c : children_) {
        // A child may hold this pointer without keeping a matrix of its own, so it is cleared
        // apart from the call below.
        c->parentInverse_ = nullptr;
        c->transformChanged();
    }
}

const Mat4* GameObject::keepParentInverse() const {
    return parentInverse_ = parent_->inverseWorld();
}

const Mat4& GameObject::keepWorld() const {
    if (parent_) parent_->world();  // kept only while every parent keeps theirs
    // The product from this object up, as it has always been taken: a kept matrix is bit for
    // bit the one computed afresh.
    Mat4 m = localMatrix();
    // For C under B under A this takes A * (B * C). Using the parent's kept matrix would give (A *
    // B) * C, which can round differently.
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    world_ = m;
    worldKept_ = true;
    inverseKept_ = false;
    return world_;
}

void GameObject::keepInverse() const {
    // world() comes first: it may run keepWorld, which clears inverseKept_. A singular result is
    // remembered too, through invertible_.
    invertible_ = world().inverse(inverseWorld_);
    inverseKept_ = true;
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->world().transformPoint(localPosition_) : localPosition_;
}

Quat GameObject::rotation() const {
    Quat q = Quat::fromEuler(localEuler_);
    for (const GameObject* p = parent_; p; p = p->parent_) q = Quat::fromEuler(p->localEuler_) * q;
    return q;
}

void GameObject::setRotation(Quat world) {
    // A world rotation is parent * local, so the parent's conjugate on the left undoes it.
    Quat local = parent_ ? parent_->rotation().conjugate() * world : world;
    setLocalEuler(local.toEuler());
}

void GameObject::setEuler(Vec3 worldDegrees) {
    if (!parent_) {
        setLocalEuler(worldDegrees);
        return;
    }
    setRotation(Quat::fromEuler(worldDegrees));
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = parent_; p; p = p->parent_) s = scale(p->localScale_, s);
    return s;
}

void GameObject::setLossyScale(Vec3 world) {
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent's 2 gives 3; under 0 nothing can be divided out and 6 is
    // stored.
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    setLocalScale({div(world.x, ps.x), div(world.y, ps.y), div(world.z, ps.z)});
}

Component* GameObject::addByType(const TypeInfo& type, bool runHooks) {
    SceneArena* arena = scene_->arena();
    OwnedComponent c = arena && type.makeIn
                           ? OwnedComponent(type.makeIn(*arena), ComponentDeleter::inArena())
                           : OwnedComponent(type.make());
    Component* raw = c.get();
    attach(std::move(c), runHooks);
    return raw;
}

void GameObject::attach(OwnedComponent component, bool runHooks) {
    Component* c = component.get();
    c->object_ = this;
    // Set before the componentAs below, which may match by this record. The hooks run last, when
    // the component has its object, its handle and its place in the list.
    c->typeInfo_ = &c->type();
    c->id_ = componentTable().add(c);
    if (componentAs<RigidBody>(c)) scene_->countBody(1);
    components_.push_back(std::move(component));
    if (runHooks) scene_->componentAttached(*c);
}

void GameObject::remove(Component* component) {
    if (!component || component->removed_ || &component->object() != this) return;
    scene_->removeComponent(*component);
}

}  // namespace bw
