#include "stages/tool_collecting/tool_box_collider.h"

#include <string>

#include "core/game_manager.h"
#include "core/stage_kit.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "stages/tool_collecting/tool_box_drag.h"
#include "stages/tool_collecting/tool_collecting.h"

namespace bw {

BW_REGISTER_COMPONENT(ToolBox_Collider, "ToolBox_Collider")

void ToolBox_Collider::describe(TypeBuilder<ToolBox_Collider>&) {}

void ToolBox_Collider::onTriggerEnter(GameObject& item) {
    if (object().name() != "colider") return;
    if (item.tag() == "toolsCollect") takeTool(item);
    if (item.tag() == "FruitsCollect") takeUnwanted(item);
}

void ToolBox_Collider::takeTool(GameObject& item) {
    int& toolsCount = GameManager::Instance().toolsCount;
    engine().log().info("yes");
    ++toolsCount;
    engine().log().info(std::to_string(toolsCount));
    putInBox(item);
    PlaySound(object().scene(), "tool-box");
    moveFuelBar(0.1f);
    if (toolsCount == 13) stageDone();
}

void ToolBox_Collider::takeUnwanted(GameObject& item) {
    int& toolsCount = GameManager::Instance().toolsCount;
    engine().log().info("No");
    if (toolsCount < 1) return;  // an empty box lets it fall on through
    item.setActive(false);
    PlaySound(object().scene(), "front");
    putInBox(item);
    --toolsCount;
    engine().log().info(std::to_string(toolsCount));
    moveFuelBar(-0.1f);
}

void ToolBox_Collider::putInBox(GameObject& item) {
    item.remove(item.get<RigidBody>());
    item.remove(item.get<BoxCollider>());
    if (GameObject* box = object().scene().find("tool-box")) item.setParent(box);
}

void ToolBox_Collider::moveFuelBar(float by) {
    GameObject* bar = object().scene().find("fuel-bar");
    if (!bar) return;
    auto& tweens = object().scene().tweens();
    // Two catches within the bar's 0.1 s would otherwise lose a step, and over a visit the bar
    // would stop matching the count: a catch goes on from where the bar is heading.
    float from = fuelTarget_ && tweens.isMoving(*bar) ? *fuelTarget_ : bar->localScale().y;
    fuelTarget_ = from + by;
    tweens.scale(*bar, {.y = *fuelTarget_, .time = 0.1f, .ease = Ease::Linear});
}

void ToolBox_Collider::stageDone() {
    Scene& scene = object().scene();
    auto& tweens = scene.tweens();
    // A second run (late catches back to 13) finds the handle and the collider gone already.
    if (GameObject* box = scene.find("tool-box")) {
        box->remove(box->get<ToolBoxDrag>());
        box->remove(box->get<BoxCollider>());
    }
    if (GameObject* bar = scene.find("bar"))
        tweens.move(*bar, {.x = -5.39f, .time = 0.5f, .delay = 0.5f, .ease = Ease::InOutBounce});
    BringNextButtonIn(scene, {.x = 3.55f, .y = -1.55f, .delay = 0.5f});
    if (auto* controller = scene.findComponent<S5CooletingTools>("ToolStageRoot"))
        controller->removeObj();
    PlaySound(scene, "Particle System1");
    for (const char* name : {"Particle System1", "Particle System2", "Particle System3"})
        PlayParticles(scene, name);
    engine().log().info("ho gaya");
}

}  // namespace bw
