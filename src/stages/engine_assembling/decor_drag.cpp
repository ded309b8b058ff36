/*
 * Drives both kinds of dragging in the engine stage, choosing by the object's name between a
 * numbered engine part and the screwdriver. The update method tests the distance to the current
 * target; on a hit the handle advances a counter in GameManager, removes itself and calls the
 * stage, which brings in the next piece. Letting go before a hit sends the object back to
 * StartPosition and starts its pulse again. The counter has to change before the stage is called,
 * since the stage works out its next step from it.
 */
#include "stages/engine_assembling/decor_drag.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/game_state_fields.h"
#include "core/stage_kit.h"
#include "platform/animation.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "stages/engine_assembling/engine_assembling.h"

namespace bw {

BW_REGISTER_COMPONENT(DecorDrag, "DecorDrag")

int DecorDrag::SetCount = 0;
int DecorDrag::counting = 0;

namespace {
// The constant exists for its initialiser, which registers the two statics as state fields before
// any handle is created. The lambdas return references, so the fields read and write the statics
// themselves.
const bool kCounters = [] {
    registerStateField("DecorDrag.SetCount",
                       intField([]() -> int& { return DecorDrag::SetCount; }));
    registerStateField("DecorDrag.counting",
                       intField([]() -> int& { return DecorDrag::counting; }));
    return true;
}();

constexpr float kPartReach = 0.3f;
// A tenth of the reach for parts, which is why update also checks the path of the tip and not just
// its position.
constexpr float kScrewReach = 0.03f;

// Distance from p to the segment a-b.
float segmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    // Projects p onto the line and clamps to the ends; equal ends give t = 0, which avoids
    // dividing by zero. For a = (0,0), b = (2,0), p = (1,0.02): t = 2 / 4 = 0.5 and the distance
    // is 0.02.
    float t = len2 > 0 ? dot(p - a, ab) / len2 : 0.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return distance(p, a + ab * t);
}
}  // namespace

void DecorDrag::describe(TypeBuilder<DecorDrag>& t) {
    t.field("StartPosition", &DecorDrag::StartPosition);
}

bool DecorDrag::isScrewdriver() const {
    return object().name() == "SrewDriver";
}

int DecorDrag::partNumber() const {
    const std::string& name = object().name();
    static const std::string prefix = "EngineOrignal";
    if (name.rfind(prefix, 0) != 0) return 0;
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
    // The digits must fill the rest of the name: "EngineOrignal3" gives 3, while
    // "EngineOrignal3a", "EngineOrignal7" and a bare "EngineOrignal" give 0.
    if (ec != std::errc() || p != name.data() + name.size() || n < 1 || n > 6) return 0;
    return n;
}

void DecorDrag::start() {
    counting = 0;
    SetCount = 0;
    // The screwdriver gets its handle while it is still sliding in, so its present position would
    // be the wrong home. Parts get theirs on arrival and can use where they stand.
    StartPosition = isScrewdriver() ? Vec3{3.66f, -0.49f, 0} : object().localPosition();
}

void DecorDrag::pointerDown() {
    Scene& scene = object().scene();
    auto& game = GameManager::Instance();
    PlaySound(scene, "HandPointing4");
    if (isScrewdriver()) ShowSprite(scene, Numbered("HandPointing", game.ScrewCount), true);
    // Ends the pulse, which would otherwise go on changing the scale during the drag.
    scene.tweens().stop(object());
    if (int n = partNumber()) {
        object().setLocalScale({1, 1, 1});
        ShowSprite(scene, Numbered("EngineShadow", n), true);
    }
}

void DecorDrag::dragged() {
    object().scene().tweens().stop(object());
    object().setLocalScale({1, 1, 1});
}

void DecorDrag::released() {
    Scene& scene = object().scene();
    if (int n = partNumber()) {
        ShowSprite(scene, Numbered("EngineShadow", n), false);
    } else if (isScrewdriver()) {
        int screw = GameManager::Instance().ScrewCount;
        ShowSprite(scene, Numbered("HandPointing", screw), false);
    }
    object().setLocalPosition(StartPosition);
    // The jump home is not a path of the finger. If the last tip were kept, the line from the drop
    // point to the home place could cross the screw and count as a hit.
    haveLastTip_ = false;
    scene.tweens().scale(
        object(),
        {.x = 1.1f, .y = 1.1f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
}

void DecorDrag::update() {
    if (int n = partNumber()) {
        GameObject* outline = object().scene().find(Numbered("EngineShadow", n));
        if (outline && distance(object().position(), outline->position()) <= kPartReach)
            placePart(n);
        return;
    }
    if (!isScrewdriver()) return;
    // Only the screw whose number equals ScrewCount can be hit, so the screws are driven in order.
    GameObject* screw =
        object().scene().find(Numbered("Screw", GameManager::Instance().ScrewCount));
    Vec3 tip = object().position();
    bool hit = false;
    if (screw) {
        Vec3 target = screw->position();
        hit = distance(tip, target) <= kScrewReach;
        // A quick finger can carry the tip over the screw between two frames: the way it came
        // counts too.
        if (!hit && haveLastTip_ && segmentDistance(target, lastTip_, tip) <= kScrewReach) {
            object().setPosition(target);
            hit = true;
        }
    }
    lastTip_ = tip;
    haveLastTip_ = true;
    if (hit) reachScrew();
}

void DecorDrag::placePart(int n) {
    Scene& scene = object().scene();
    GameObject* outline = scene.find(Numbered("EngineShadow", n));
    // Must come before starting(), which brings in part SetCount + 1: after the first part it goes
    // from 0 to 1 and "EngineOrignal2" follows.
    GameManager::Instance().SetCount += 1;
    if (auto* s = object().get<SoundSource>()) s->play();
    PlayParticles(scene, "endtask");
    PlaySound(scene, "endtask");
    // With the handle gone, update cannot count the same part again while it glides onto the
    // outline.
    object().remove(this);
    if (auto* box = object().get<BoxCollider>()) object().remove(box);
    if (outline) {
        Vec3 at = outline->position();
        scene.tweens().move(object(), {.x = at.x, .y = at.y, .time = 1, .ease = Ease::Linear});
        outline->setActive(false);
    }
    if (auto* stage = scene.findComponent<S5EngineAssembling>("EngineAssembling"))
        stage->starting();
}

void DecorDrag::reachScrew() {
    Scene& scene = object().scene();
    auto& game = GameManager::Instance();
    ShowSprite(scene, Numbered("HandPointing", game.ScrewCount), false);
    // Raised after the pointer of the old screw is hidden and before starting2, which shrinks
    // screw ScrewCount - 1.
    game.ScrewCount += 1;
    engine().log().info("hey");
    if (auto* a = object().get<Animation>()) a->setEnabled(true);
    object().remove(this);
    if (auto* box = object().get<BoxCollider>()) object().remove(box);
    if (auto* stage = scene.findComponent<S5EngineAssembling>("EngineAssembling"))
        stage->starting2();
}

}  // namespace bw
