/*
 * Leads the engine stage through two loops that run between this controller and DecorDrag. In the
 * first, starting slides in a part, startDrag makes it draggable, and placing it calls starting
 * again. After six parts the screwdriver comes in; each screw it reaches calls starting2, and
 * nextscrew readies it for the next one. Progress is kept in GameManager as SetCount for placed
 * parts and ScrewCount for the screw now due.
 */
#include "stages/engine_assembling/engine_assembling.h"

#include <string>

#include "core/game_manager.h"
#include "core/stage_kit.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "stages/engine_assembling/decor_drag.h"

namespace bw {

BW_REGISTER_COMPONENT(S5EngineAssembling, "S5EngineAssembling")

void S5EngineAssembling::describe(TypeBuilder<S5EngineAssembling>& t) {
    t.op<&S5EngineAssembling::starting>("starting");
    t.op<&S5EngineAssembling::startDrag>("startDrag");
    t.op<&S5EngineAssembling::starting2>("starting2");
    t.op<&S5EngineAssembling::nextscrew>("nextscrew");
    t.op<&S5EngineAssembling::NextLevel>("NextLevel");
    t.op<&S5EngineAssembling::Reply>("Reply");
}

void S5EngineAssembling::start() {
    auto& game = GameManager::Instance();
    // Both counters must be cleared before starting(), which derives the first part from SetCount.
    game.ScrewCount = 0;
    game.SetCount = 0;
    Count1 = 0;
    Count = 0;
    starting();
    startRoutine(engineShadows());
    startRoutine(logo());
}

Routine S5EngineAssembling::engineShadows() {
    // The outlines show for the same two seconds that the first part waits before it slides in.
    co_await seconds(2);
    for (int n = 1; n <= 6; ++n) ShowSprite(object().scene(), Numbered("EngineShadow", n), false);
}

Routine S5EngineAssembling::logo() {
    co_await seconds(2);
    ShowSprite(object().scene(), "Assemble-the-engine", false);
}

void S5EngineAssembling::starting() {
    auto& game = GameManager::Instance();
    Scene& scene = object().scene();
    Count1 = game.SetCount + 1;
    engine().log().info("ali" + std::to_string(Count1));
    // SetCount + 1 reaches 7 when all six parts are placed; then there is no part left to fetch
    // and the screws begin.
    if (Count1 != 7) {
        if (GameObject* part = scene.find(Numbered("EngineOrignal", Count1)))
            scene.tweens().move(*part, {.x = 3.66f,
                                        .time = 1,
                                        .delay = 2,
                                        .ease = Ease::InOutSine,
                                        .onComplete = "startDrag",
                                        .callbackTarget = object().ref()});
        return;
    }
    // Goes from 0 to 1, which makes "Screw1" the one DecorDrag looks for.
    game.ScrewCount += 1;
    if (GameObject* driver = scene.find("SrewDriver")) {
        scene.tweens().move(*driver, {.x = 3.66f, .time = 1, .delay = 1, .ease = Ease::InOutSine});
        scene.tweens().scale(
            *driver,
            {.x = 1.1f, .y = 1.1f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
        // Added at once, not at the end of the slide, so DecorDrag uses a fixed home place for the
        // screwdriver.
        driver->add<DecorDrag>();
    }
}

void S5EngineAssembling::startDrag() {
    Scene& scene = object().scene();
    engine().log().info("ali" + std::to_string(Count1));
    GameObject* part = scene.find(Numbered("EngineOrignal", Count1));
    if (!part) return;
    // The handle comes only after the slide has ended, because DecorDrag takes the part's position
    // at that time as its home.
    part->add<DecorDrag>();
    scene.tweens().scale(
        *part,
        {.x = 1.1f, .y = 1.1f, .time = 1, .ease = Ease::InOutSine, .loop = LoopMode::PingPong});
}

void S5EngineAssembling::starting2() {
    // DecorDrag has already moved ScrewCount on, so the screw just reached is one lower: after the
    // first hit ScrewCount is 2 and "Screw1" shrinks for three seconds.
    DecorDrag::counting = GameManager::Instance().ScrewCount - 1;
    Scene& scene = object().scene();
    if (GameObject* screw = scene.find(Numbered("Screw", DecorDrag::counting)))
        scene.tweens().scale(*screw, {.x = 0.7f,
                                      .y = 0.7f,
                                      .time = 3,
                                      .ease = Ease::InOutSine,
                                      .onComplete = "nextscrew",
                                      .callbackTarget = object().ref()});
}

void S5EngineAssembling::nextscrew() {
    auto& game = GameManager::Instance();
    Scene& scene = object().scene();
    PlayParticles(scene, "endtask");
    PlaySound(scene, "chime_tinkle");
    PlaySound(scene, Numbered("HandPointing", game.ScrewCount));
    GameObject* driver = scene.find("SrewDriver");
    if (driver) {
        // Ends the driving animation that DecorDrag turned on when it reached the screw.
        if (auto* a = driver->get<Animation>()) a->setEnabled(false);
    }
    // ScrewCount becomes 7 on reaching the sixth screw, so this runs once that screw has been
    // driven; the screwdriver leaves and gets no new handle.
    if (game.ScrewCount == 7) {
        PlayParticles(scene, "task");
        PlaySound(scene, "task");
        if (driver) scene.tweens().move(*driver, {.x = 6.66f, .time = 1, .ease = Ease::InOutSine});
        BringNextButtonIn(scene, {.x = 3.55f, .y = -1.55f, .delay = 2});
        return;
    }
    if (driver) {
        // The screwdriver still stands at the last screw and its handle was removed there, so it
        // goes home and gets a new one.
        driver->setLocalPosition({3.66f, -0.49f, 0});
        driver->add<DecorDrag>();
    }
}

void S5EngineAssembling::NextLevel() {
    engine().requestScene("Sceene-6");
}

void S5EngineAssembling::Reply() {
    engine().requestScene("Sceene-1");
}

}  // namespace bw
