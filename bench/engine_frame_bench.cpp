// One frame of a scene with 1,000 objects, each with a sprite, a collider and a running tween.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine_host.h"
#include "platform/rigid_body.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace bw;

void buildScene(EngineHost& e, int objects, int tweens) {
    e.sprites().add({"box", "", {1, 1}, {0.5f, 0.5f}});
    Scene& s = e.newScene("Bench");
    GameObject* rig = s.create("CameraRig");
    rig->setLocalPosition({0, 0, -10});
    rig->add<Camera>();
    GameObject* parent = nullptr;
    for (int i = 0; i < objects; ++i) {
        // Groups of ten under a parent, as scenes nest their parts.
        if (i % 10 == 0) parent = s.create("Group" + std::to_string(i / 10));
        GameObject* o = s.create("Part" + std::to_string(i), parent);
        o->setLocalPosition(
            {static_cast<float>(i % 40) * 0.3f - 6, static_cast<float>(i / 40) * 0.3f - 3, 0});
        o->add<SpriteView>()->sprite = "box";
        o->add<BoxCollider>()->fitToSprite();
    }
    e.finishLoading(s);
    e.frame();
    int made = 0;
    for (GameObject* o : s.ordered()) {
        if (made == tweens) break;
        if (o->name().rfind("Part", 0) != 0) continue;
        Vec3 p = o->position();
        // Ping-pong loops never end, so every frame steps every tween.
        switch (made % 3) {
            case 0:
                s.tweens().move(*o, {.x = p.x + 1,
                                     .y = p.y - 0.5f,
                                     .time = 1,
                                     .ease = Ease::InOutSine,
                                     .loop = LoopMode::PingPong});
                break;
            case 1:
                s.tweens().scale(*o, {.x = 1.2f,
                                      .y = 1.2f,
                                      .time = 0.7f,
                                      .ease = Ease::Linear,
                                      .loop = LoopMode::PingPong});
                break;
            default:
                s.tweens().rotate(
                    *o, {.z = -1080, .speed = 360, .ease = Ease::Linear, .loop = LoopMode::Loop});
        }
        ++made;
    }
}

void BM_FrameWith1000ObjectsAnd1000Tweens(benchmark::State& state) {
    EngineHost e;
    buildScene(e, 1000, 1000);
    for (auto _ : state) e.frame();
    state.counters["tweens"] = static_cast<double>(e.scene()->tweens().count());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWith1000ObjectsAnd1000Tweens)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same with physics at work, as in the tool collecting stage: a trigger box and 50 falling
// items (each with a body and a collider) among the 1,000 objects.
void BM_FrameWith1000ObjectsAnd1000TweensAnd50Bodies(benchmark::State& state) {
    EngineHost e;
    buildScene(e, 1000, 1000);
    Scene& s = *e.scene();
    GameObject* box = s.create("ToolBox");
    auto* trigger = box->add<BoxCollider>();
    trigger->size = {3, 1, 1};
    trigger->isTrigger = true;
    int n = 0;
    for (GameObject* o : s.ordered()) {
        if (o->name().rfind("Part", 0) != 0 || n == 50) continue;
        o->add<RigidBody>()->useGravity = false;  // they drift through the box, never away
        o->get<RigidBody>()->velocity = {0, n % 2 ? 0.5f : -0.5f, 0};
        ++n;
    }
    for (auto _ : state) e.frame();
}
BENCHMARK(BM_FrameWith1000ObjectsAnd1000TweensAnd50Bodies)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The same scene without tweens, to see the frame's own cost.
void BM_FrameWith1000ObjectsNoTweens(benchmark::State& state) {
    EngineHost e;
    buildScene(e, 1000, 0);
    for (auto _ : state) e.frame();
}
BENCHMARK(BM_FrameWith1000ObjectsNoTweens)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
