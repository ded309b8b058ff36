/*
 * Owns a scene's objects and takes their components through awake, enable, start, update and
 * disable. owned_ holds the objects; roots_ and the child lists are plain pointers that give the
 * depth-first order, cached in ordered_ until orderDirty_ is set. Destroying and removing work in
 * two steps: flags, disable hooks and routines are dealt with at once, while the memory goes in
 * endOfFrame(), so a loop in progress keeps valid pointers. During loading, attached components
 * wait for finishLoading() to run their hooks.
 */
#include "platform/scene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"

namespace bw {

void ObjectDeleter::operator()(GameObject* o) const {
    if (heap_)
        delete o;
    else
        o->~GameObject();
}

Scene::Scene(Engine& engine, std::string name, size_t arenaBytes)
    : arena_(arenaBytes), engine_(&engine), name_(std::move(name)), tweens_(*this) {}

Scene::~Scene() {
    // Coroutine frames are destroyed while the objects still exist, since locals in them may refer
    // to objects.
    routines_.cancelAll();
    tweens_.clear();
    pendingComponents_.clear();
    pendingObjects_.clear();
    roots_.clear();
    owned_.clear();
}

int64_t Scene::frame() const {
    return engine_->frameCount();
}

GameObject* Scene::create(std::string name, GameObject* parent) {
    OwnedObject made;
    if (SceneArena* arena = this->arena()) {
        void* at = arena->allocate(sizeof(GameObject), alignof(GameObject));
        made = {new (at) GameObject(*this, std::move(name)), ObjectDeleter::inArena()};
    } else {
        made = {new GameObject(*this, std::move(name)), ObjectDeleter::onHeap()};
    }
    GameObject* o = made.get();
    owned_.push_back(std::move(made));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        roots_.push_back(o);
    }
    orderDirty_ = true;
    return o;
}

// Children are not copied. A component that cannot be cloned is logged and left out, and the copy
// is still returned.
GameObject* Scene::instantiate(const GameObject& original) {
    GameObject* copy = create(original.name());
    copy->setLocalPosition(original.position());
    copy->setRotation(original.rotation());
    copy->setLocalScale(original.lossyScale());
    copy->tag_ = original.tag_;
    // Set before the components are attached: componentAttached() asks whether they are active, so
    // a copy of an inactive object must not look active by then.
    copy->activeSelf_ = original.activeSelf_;
    for (auto& c : original.components()) {
        if (c->removed()) continue;
        auto clone = c->clone();
        if (!clone) {
            engine_->log().error("cannot copy a " + std::string(c->typeName()) + " of " +
                                 original.name());
            continue;
        }
        copy->attach(std::move(clone));
    }
    engine_->trace().event("create", {{"object", copy->name()}, {"from", original.name()}});
    return copy;
}

// A destroyed object hides its whole subtree, even before endOfFrame() detaches it.
void Scene::visit(GameObject* o, std::vector<GameObject*>& out) const {
    if (o->destroyed_) return;
    out.push_back(o);
    for (GameObject* c : o->children_) visit(c, out);
}

// The list is rebuilt in place by the first call after a change, so a loop that runs hooks has to
// walk a copy of it.
const std::vector<GameObject*>& Scene::ordered() const {
    if (orderDirty_) {
        ordered_.clear();
        for (GameObject* r : roots_) visit(r, ordered_);
        orderDirty_ = false;
    }
    return ordered_;
}

GameObject* Scene::tryFind(std::string_view name) const {
    for (GameObject* o : ordered())
        if (o->name_ == name && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* Scene::find(std::string_view name) const {
    GameObject* o = tryFind(name);
    if (!o)
        engine_->log().error("no active object '" + std::string(name) + "' in scene '" + name_ +
                             "'");
    return o;
}

GameObject* Scene::findAny(std::string_view name) const {
    for (GameObject* o : ordered())
        if (o->name_ == name) return o;
    return nullptr;
}

void Scene::missingComponent(const GameObject& o, std::string_view type) const {
    engine_->log().error("object '" + o.name() + "' has no " + std::string(type));
}

// The first enabled camera on an active object in depth-first order, or null.
Camera* Scene::mainCamera() const {
    for (GameObject* o : ordered())
        if (o->activeInHierarchy())
            if (auto* c = o->get<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

void Scene::attachRoot(GameObject* o) {
    roots_.push_back(o);
}

void Scene::detachRoot(GameObject* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

void Scene::enableHooks(Component& c) {
    // The flag pairs the hooks: onEnable() is not repeated without an onDisable() between, and
    // onDisable() does not run without an earlier onEnable(). It is set before the hook, so a
    // nested call returns here.
    if (c.enableHookDone_) return;
    c.enableHookDone_ = true;
    if (!c.started_) startsPending_ = true;
    // runStarts() needs a frame later than this one. Enabled in play during frame 10, a component
    // starts in frame 11 at the earliest; enabled by loading in frame 10, it gets 9 and can start
    // in frame 10 itself.
    c.eligibleSince_ = loading_ ? frame() - 1 : frame();
    c.onEnable();
}

void Scene::disableHooks(Component& c) {
    if (!c.enableHookDone_) return;
    c.enableHookDone_ = false;
    c.onDisable();
}

void Scene::componentAttached(Component& c) {
    if (loading_) return;  // finishLoading runs the hooks
    c.awake();
    if (c.isActiveAndEnabled()) enableHooks(c);
}

void Scene::componentEnabledChanged(Component& c, bool enabled) {
    if (loading_ || c.removed_ || !c.object_->activeInHierarchy()) return;
    if (enabled)
        enableHooks(c);
    else
        disableHooks(c);
}

void Scene::activeChanged(GameObject& root, bool active) {
    if (loading_) return;
    // Collected beforehand, because the hooks may change the hierarchy while the loop runs.
    std::vector<GameObject*> subtree;
    visit(&root, subtree);
    for (GameObject* o : subtree) {
        if (o->activeInHierarchy() != active) continue;  // held by its own flag
        if (!active) routines_.cancelObject(o->ref());
        // By index, as a hook may attach components and move the list's storage; removed ones stay
        // in the list until endOfFrame(), so no index shifts.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.removed_ || !c.enabled_) continue;
            if (active)
                enableHooks(c);
            else
                disableHooks(c);
        }
    }
}

void Scene::removeComponent(Component& c) {
    // Set before the disable hook runs, so enabling or disabling the component from inside it has
    // no effect in componentEnabledChanged().
    c.removed_ = true;
    if (componentAs<RigidBody>(&c)) countBody(-1);
    componentTable().retire(c.id_);
    disableHooks(c);
    routines_.cancelComponent(c.id_);
    pendingComponents_.push_back(&c);
}

void Scene::destroyObject(GameObject& root) {
    engine_->trace().event("destroy", {{"object", root.name()}});
    std::vector<GameObject*> subtree;
    // Has to come before the flags are set, since visit() skips destroyed objects.
    visit(&root, subtree);
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        objectTable().retire(o->id_);
        routines_.cancelObject(o->ref());
        for (auto& c : o->components_) {
            if (c->removed_) continue;
            c->removed_ = true;
            if (componentAs<RigidBody>(c.get())) countBody(-1);
            componentTable().retire(c->id_);
            disableHooks(*c);
        }
    }
    // Only the top object is queued for detaching; its descendants are found by their destroyed_
    // flag in endOfFrame().
    pendingObjects_.push_back(&root);
    orderDirty_ = true;
}

void Scene::finishLoading() {
    loading_ = true;
    const auto& all = ordered();
    // A copy, as awake and enable hooks may create objects and so cause ordered() to be rebuilt.
    std::vector<GameObject*> objects(all.begin(), all.end());
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->awake();
    for (GameObject* o : objects) {
        if (!o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.enabled_ && !c.removed_) enableHooks(c);
        }
    }
    // Cleared only after the enable hooks, which rely on it to date their components one frame
    // back.
    loading_ = false;
}

void Scene::runStarts(int64_t frame) {
    // Most frames have nothing to start: only an enable hook makes a start due.
    if (!startsPending_) return;
    // Cleared before the loop, so that a start() that enables another component can set it again.
    startsPending_ = false;
    bool waiting = false;  // eligible components that start in a later frame
    // runUpdates() fills the same scratch list, so neither may be called from within the other.
    std::vector<GameObject*>& objects = scratch_;
    objects.assign(ordered().begin(), ordered().end());
    for (GameObject* o : objects) {
        if (o->destroyed_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->started_) continue;
            if (!c->isActiveAndEnabled() || c->eligibleSince_ >= frame) {
                // Only components whose enable hook has run keep the flag up; a disabled one
                // raises it again through enableHooks() when it is enabled.
                waiting |= c->enableHookDone_ && !c->removed_;
                continue;
            }
            c->started_ = true;
            c->start();
        }
    }
    startsPending_ |= waiting;
}

void Scene::runUpdates() {
    std::vector<GameObject*>& objects = scratch_;
    objects.assign(ordered().begin(), ordered().end());
    for (GameObject* o : objects) {
        if (o->destroyed_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component attached by an earlier update is not started yet and so is passed over
            // in this loop.
            if (!c->started_ || !c->enabled_ || c->removed_ || !c->wantsUpdate()) continue;
            // Asked only of objects with a step to take; an earlier step may have hidden it.
            if (!o->activeInHierarchy()) break;
            c->update();
        }
    }
}

void Scene::endOfFrame() {
    // Taken out of the member first, so anything queued while components are being destroyed waits
    // for the next call.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (Component* c : components) {
        GameObject* o = c->object_;
        if (o->destroyed_) continue;  // goes with its object
        auto& list = o->components_;
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // Before the erase, which destroys the component and with it the id read here.
            componentTable().release(c->id_);
            list.erase(it);
        }
    }
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (GameObject* root : objects) {
        // A root whose parent is destroyed too needs no detaching, as the parent's child list goes
        // with it. If a child and then its parent are destroyed in one frame, both are queued but
        // only the parent is detached.
        if (root->parent_ && !root->parent_->destroyed_)
            root->parent_->detachChild(root);
        else if (!root->parent_)
            detachRoot(root);
    }
    if (!objects.empty()) {
        // Done after the loop, which still reads parent_ and the destroyed_ flag of parents that
        // may be erased here.
        owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                    [](const auto& p) { return p->destroyed_; }),
                     owned_.end());
        orderDirty_ = true;
    }
}

}  // namespace bw
