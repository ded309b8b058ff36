#include "frontend/main_script.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/parental_gate.h"
#include "core/tap_button.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"
#include "platform/ui_button.h"

namespace bw {

BW_REGISTER_COMPONENT(MAinScript, "MAinScript")

void MAinScript::describe(TypeBuilder<MAinScript>& t) {
    t.object("Policy", &MAinScript::Policy);
    t.object("CloseBtns", &MAinScript::CloseBtns);
    t.object("FillingBar", &MAinScript::FillingBar);
    t.object("LoadingBg", &MAinScript::LoadingBg);
    t.op<&MAinScript::PlayBtn>("PlayBtn");
    t.op<&MAinScript::Rateus>("Rateus");
    t.op<&MAinScript::PrivacyPolicy>("PrivacyPolicy");
    t.op<&MAinScript::CloseBtn>("CloseBtn");
    t.op<&MAinScript::No>("No");
    t.op<&MAinScript::yes>("yes");
    t.op<&MAinScript::RateRotate>("RateRotate");
}

void MAinScript::start() {
    engine().app().setFullScreen(false);
    Scene& scene = object().scene();
    if (GameObject* play = scene.find("playBtn"))
        scene.tweens().move(
            *play, {.x = 2.8f, .y = -1.5f, .time = 1, .delay = 3, .ease = Ease::OutBounce});
    if (GameObject* rate = scene.find("RateUsBtn"))
        scene.tweens().move(*rate, {.x = 1.37f,
                                    .y = -2.41f,
                                    .time = 1,
                                    .delay = 3,
                                    .ease = Ease::InOutSine,
                                    .onComplete = "RateRotate",
                                    .callbackTarget = object().ref()});
    check = true;
}

void MAinScript::RateRotate() {
    startRoutine(blinkEffect());
    Scene& scene = object().scene();
    // From 0 degrees the tween service turns this into two full turns and back.
    if (GameObject* rate = scene.find("RateUsBtn"))
        scene.tweens().rotate(*rate, {.z = 1080, .time = 3, .loop = LoopMode::PingPong});
}

Routine MAinScript::blinkEffect() {
    co_await seconds(0.3);
    showLights(true);
    co_await seconds(0.5);
    showLights(false);
    co_await seconds(0.1);
    startRoutine(blinkEffect());
}

void MAinScript::showLights(bool on) {
    for (int i = 1; i <= 4; ++i)
        if (auto* light = object().scene().findComponent<SpriteView>("Light" + std::to_string(i)))
            light->setEnabled(on);
}

void MAinScript::update() {
    engine().app().setOrientation("landscape-left");
    Scene& scene = object().scene();
    // Back is read as held; clearing check at once makes one hold open the dialog once. While
    // the parental gate is up, Back is its own: it closes the gate and nothing else.
    if (check && engine().input().backHeld() && !ParentalGate::holdsBack(scene)) {
        check = false;
        AdsManager::ShowVideoAd();
        moveExitDialog(0, 1, Ease::InOutBounce);
        exitDialogOut_ = true;
        setMenuButtons(false);
    }
    if (isOk) {
        if (GameObject* bg = LoadingBg.get()) bg->setActive(true);
        SpriteView* bar = nullptr;
        if (GameObject* o = FillingBar.get()) {
            bar = o->get<SpriteView>();
            if (!bar) scene.missingComponent(*o, "SpriteView");
        }
        // Without a bar to fill the menu goes on to the first stage rather than wait for ever.
        if (bar && bar->size().x < kFullBar) {
            Vec2 size = bar->size();
            bar->setSize({size.x + static_cast<float>(engine().deltaTime()) * kFillSpeed, size.y});
        } else {
            engine().requestScene("Sceene-1");
        }
    }
}

void MAinScript::setMenuButtons(bool enabled) {
    Scene& scene = object().scene();
    for (const char* name : {"playBtn", "RateUsBtn"})
        if (auto* button = scene.findComponent<TapButton>(name)) button->setEnabled(enabled);
    if (auto* privacy = scene.findComponent<UiButton>("PrivacyPolicies"))
        privacy->setEnabled(enabled);
}

void MAinScript::moveExitDialog(float x, float time, Ease ease) {
    Scene& scene = object().scene();
    if (GameObject* dialog = scene.find("to-exit--"))
        scene.tweens().move(*dialog, {.x = x, .y = 0, .time = time, .ease = ease});
}

void MAinScript::PlayBtn() {
    isOk = true;
    setMenuButtons(false);
    check = false;
    // A Play press that began before Back opened the exit dialog may end after it: the game is
    // loading now, so the dialog has nothing left to ask.
    if (exitDialogOut_) {
        exitDialogOut_ = false;
        moveExitDialog(kExitDialogAway, 0.7f, Ease::InOutSine);
    }
}

void MAinScript::Rateus() {
    AdsManager::RateUs();
}

void MAinScript::PrivacyPolicy() {
    if (GameObject* panel = Policy.get()) panel->setActive(true);
    if (GameObject* close = CloseBtns.get()) close->setActive(true);
    check = false;
    setMenuButtons(false);
}

void MAinScript::CloseBtn() {
    if (isOk) return;  // as for "no": a late press under the loading screen re-arms nothing
    if (GameObject* panel = Policy.get()) panel->setActive(false);
    if (GameObject* close = CloseBtns.get()) close->setActive(false);
    setMenuButtons(true);
    check = true;
}

void MAinScript::No() {
    // A press on "no" that outlived the start of loading: the dialog is already on its way out,
    // and the menu under the loading screen must stay as it is.
    if (isOk) return;
    check = true;
    exitDialogOut_ = false;
    moveExitDialog(kExitDialogAway, 0.7f, Ease::InOutSine);
    setMenuButtons(true);
}

void MAinScript::yes() {
    engine().app().quit();
}

}  // namespace bw
