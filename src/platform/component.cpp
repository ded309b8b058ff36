/*
 * Connects a component to its object's engine, scene and routines. engine and objectRef need an
 * attached component, while the other methods cope with having no object.
 */
#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace bw {

SlotTable<Component>& componentTable() {
    // Built on first use, so it is ready whichever file's static setup asks first.
    static SlotTable<Component> table;
    return table;
}

Component::~Component() = default;

Engine& Component::engine() const {
    return object().engine();
}

ObjectRef Component::objectRef() const {
    return object().ref();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already changed when the scene hears of it. Without an object only the flag is
    // kept.
    if (object_) object_->scene().componentEnabledChanged(*this, enabled);
}

void Component::startRoutine(Routine routine) {
    // The component's own enabled flag is not asked: a disabled one on an active object can still
    // start a routine.
    if (removed_ || !object_ || !object_->activeInHierarchy()) return;  // as a device would refuse
    object_->scene().routines().start(std::move(routine), object_->ref(), id_);
}

}  // namespace bw
