/*
 * Plays the closing scene in two steps. start puts the chosen colours from GameManager on three
 * parts of the motorcycle, then sets the tires, the bike and the camera moving. When the camera's
 * move completes, the tween service calls ButtonsIn by name on this object, which brings in the
 * buttons, sets off the effects and an ad, and halts the tires. That link is a string, so the
 * onComplete name and the operation registered in describe must stay the same.
 */
#include "frontend/final_scene.h"

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"

namespace bw {

BW_REGISTER_COMPONENT(FinalScene, "FinalScene")

void FinalScene::describe(TypeBuilder<FinalScene>& t) {
    t.spriteList("backrim", &FinalScene::backrim);
    t.spriteList("Frontkrim", &FinalScene::Frontkrim);
    t.spriteList("tank", &FinalScene::tank);
    t.op<&FinalScene::ButtonsIn>("ButtonsIn");
    t.op<&FinalScene::home>("home");
    t.op<&FinalScene::reply>("reply");
    t.op<&FinalScene::RateUs>("RateUs");
}

void FinalScene::start() {
    const GameManager& state = GameManager::Instance();
    Log& log = engine().log();
    log.info(std::to_string(state.tankcolor));
    log.info(std::to_string(state.backRim));
    log.info(std::to_string(state.FrontRim));

    showColour("BackRim", backrim, "backrim", state.backRim);
    showColour("Frontrim", Frontkrim, "Frontkrim", state.FrontRim);
    showColour("Body2", tank, "tank", state.tankcolor);

    Scene& scene = object().scene();
    TweenService& tw = scene.tweens();
    // This rotation loops with no end of its own; ButtonsIn pauses it.
    for (const char* tire : {"Tire_1", "Tire_2"})
        if (GameObject* o = scene.find(tire))
            tw.rotate(*o, {.z = -2080, .speed = 160, .ease = Ease::Linear, .loop = LoopMode::Loop});
    if (GameObject* bike = scene.find("Bike"))
        tw.move(*bike,
                {.x = -0.3f, .y = -0.33f, .time = 3, .ease = Ease::Linear, .space = Space::Local});
    // The delay of 3 equals the bike's travel time, so the camera sets off as the bike arrives. It
    // then takes 5 seconds, which puts ButtonsIn about 8 seconds after start. A change to the
    // bike's time needs the same change here.
    if (GameObject* camera = scene.find("CameraRig"))
        tw.move(*camera, {.x = 4.8f,
                          .y = 0,
                          .time = 5,
                          .delay = 3,
                          .ease = Ease::Linear,
                          .space = Space::Local,
                          .onComplete = "ButtonsIn",
                          .callbackTarget = object().ref()});
}

void FinalScene::showColour(const char* objectName, const std::vector<std::string>& list,
                            const char* listName, int colour) {
    auto* view = object().scene().findComponent<SpriteView>(objectName);
    if (!view) return;
    // The negative check has to come before the cast to size_t below, where -1 would turn into a
    // huge index. With seven entries, colours 0 to 6 are shown, while -1 and 7 are logged and
    // leave the sprite alone.
    if (colour < 0 || colour >= static_cast<int>(list.size())) {
        engine().log().info(std::string(objectName) + ": no sprite for colour " +
                            std::to_string(colour) + " in " + listName + "; it keeps its own");
        return;
    }
    view->setSprite(list[static_cast<size_t>(colour)]);
}

void FinalScene::ButtonsIn() {
    Scene& scene = object().scene();
    TweenService& tw = scene.tweens();
    struct Place {
        const char* name;
        float x;
    };
    // The names must match the scene's objects exactly, including the space in "rate us". The
    // places lie 2 units apart in the local space of each button's parent.
    const Place buttons[] = {{"home", 3}, {"replay", 5}, {"rate us", 7}};
    for (const Place& b : buttons)
        if (GameObject* o = scene.find(b.name))
            tw.move(
                *o,
                {.x = b.x, .y = 1, .time = 2, .ease = Ease::InOutBounce, .space = Space::Local});

    // "endtask" is looked up twice because it carries both the burst and the cheer; each is
    // fetched by its component type and skipped on its own if absent.
    if (auto* burst = scene.findComponent<ParticleEmitter>("endtask")) burst->play();
    if (auto* cheer = scene.findComponent<SoundSource>("endtask")) cheer->play();
    AdsManager::ShowInterstitial();
    AdsManager::InitializeInterstitial();
    if (auto* confetti = scene.findComponent<ParticleEmitter>("task")) confetti->play();

    // The beat starts while the two-second move is still running, and the two do not clash because
    // one changes scale and the other position. Each swing between the button's own scale and 1.1
    // takes a second, without end.
    for (const Place& b : buttons)
        if (GameObject* o = scene.find(b.name))
            tw.scale(*o, {.x = 1.1f,
                          .y = 1.1f,
                          .time = 1,
                          .ease = Ease::Linear,
                          .loop = LoopMode::PingPong});
    // Pausing leaves the tires at the angle they have reached.
    for (const char* tire : {"Tire_1", "Tire_2"})
        if (GameObject* o = scene.find(tire)) tw.pause(*o);
}

void FinalScene::home() {
    engine().requestScene("MainMenu");
}

void FinalScene::reply() {
    // The main menu asks for its first stage by this same spelling, so a renamed scene means
    // changing both places.
    engine().requestScene("Sceene-1");
}

void FinalScene::RateUs() {
    AdsManager::RateUs();
}

}  // namespace bw
