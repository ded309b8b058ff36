/*
 * Runs the stage as timed routines plus a per-frame sweep. start() clears the shared count and
 * launches the title timer and two item streams; each stream waits, asks streamMayGoOn(), drops
 * one item through dropItem() and then launches its own successor. The falling_ list links the two
 * halves: dropItem() adds to it, and update() takes out what was caught, destroyed or fell out of
 * view. removeObj() ends both streams for good.
 */
#include "stages/tool_collecting/tool_collecting.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/stage_kit.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw {

BW_REGISTER_COMPONENT(S5CooletingTools, "S5CooletingTools")

void S5CooletingTools::describe(TypeBuilder<S5CooletingTools>& t) {
    t.field("Jpphi", &S5CooletingTools::Jpphi);
    t.field("Jpphi2", &S5CooletingTools::Jpphi2);
    t.op<&S5CooletingTools::NextLevel>("NextLevel");
    t.op<&S5CooletingTools::removeObj>("removeObj");
}

void S5CooletingTools::start() {
    // The count lives in the GameManager singleton, not in this object; beginning with a leftover
    // 13 would end both streams at their first check.
    GameManager::Instance().toolsCount = 0;
    startRoutine(logo());
    startRoutine(puttar());
    startRoutine(puttar2());
}

void S5CooletingTools::NextLevel() {
    engine().requestScene("Sceene-3");
}

void S5CooletingTools::removeObj() {
    // Called once the box is full: from here on no stream starts again, even if late catches
    // carry the count past 13 or back below it.
    streamsOver_ = true;
    if (GameObject* o = Qamar.get()) o->destroy();
    if (GameObject* o = Qamar2.get()) o->destroy();
}

Routine S5CooletingTools::logo() {
    co_await seconds(2);
    ShowSprite(object().scene(), "Catch-the-tools", false);
}

bool S5CooletingTools::streamMayGoOn() {
    return GameManager::Instance().toolsCount != 13 && !streamsOver_;
}

GameObject* S5CooletingTools::dropItem(const char* templateName, int firstSprite, int lastSprite,
                                       const char* prefix, int& number) {
    Scene& scene = object().scene();
    GameObject* original = scene.find(templateName);
    if (!original) return nullptr;
    Random& random = engine().random();
    GameObject* item = scene.instantiate(*original);
    item->setPosition({random.range(-2.92f, 3.1f), 4.1f, 0});
    item->setEuler({0, 0, 0});
    // The upper bound is exclusive, so the + 1 makes lastSprite reachable: 12 and 15 give 12, 13,
    // 14 or 15.
    int k = random.range(firstSprite, lastSprite + 1);
    if (auto* view = item->get<SpriteView>()) view->setSprite(Numbered("Sceen_4/f_", k));
    item->setName(Numbered(prefix, number));
    ++number;
    auto* body = item->add<RigidBody>();
    body->drag = 3;
    body->lockZ = true;
    body->lockRotationX = true;
    body->lockRotationY = true;
    body->lockRotationZ = true;
    falling_.push_back(item->ref());
    return item;
}

Routine S5CooletingTools::puttar() {
    co_await seconds(engine().random().range(0.5f, 1.5f));
    // Tested after the wait, since the box may have filled meanwhile. This wait and the pause
    // below together put 0.7 to 2.0 seconds between items.
    if (!streamMayGoOn()) co_return;  // this stream is over for good
    Qamar = ObjectRef(dropItem("Obj", 1, 10, "ToolNo", Jpphi));
    co_await seconds(engine().random().range(0.2f, 0.5f));
    startRoutine(puttar());
}

Routine S5CooletingTools::puttar2() {
    co_await seconds(engine().random().range(0.5f, 1.5f));
    if (!streamMayGoOn()) co_return;
    Qamar2 = ObjectRef(dropItem("Obj2", 12, 15, "ToolN", Jpphi2));
    co_await seconds(engine().random().range(0.2f, 0.5f));
    startRoutine(puttar2());
}

void S5CooletingTools::update() {
    // Items that missed the box would fall for ever and pile up over a long visit.
    Camera* camera = object().scene().mainCamera();
    if (!camera) return;
    // With the camera at y 0 and a half height of 5, items are destroyed below -7.
    float floor = camera->object().position().y - camera->halfHeight - kGoneBelowView;
    // Returning true drops only the reference from the list; the object itself goes through
    // destroy().
    std::erase_if(falling_, [&](const ObjectRef& ref) {
        GameObject* item = ref.get();
        if (!item) return true;
        if (!item->get<RigidBody>()) return true;  // caught: it lies in the box now
        if (item->position().y >= floor) return false;
        item->destroy();
        return true;
    });
}

}  // namespace bw
