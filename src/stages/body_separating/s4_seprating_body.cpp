/*
 * Runs the separating stage as a chain of timed steps in which one tween's onComplete names the
 * next method. TrailOn starts and stops the belt. RoboatBtn then works on one body, and control
 * passes through bodyChild and Hamerdrag to a HammerDrag handle; HammerAnim and AnimStop play the
 * hammer's work, and NextRobot moves on to the next body. HammerCount in GameManager is the state
 * that ties the steps together: 1 to 3 is the body in hand, 4 means all three are done and the
 * belt makes its last run.
 */
#include "stages/body_separating/s4_seprating_body.h"

#include <string>

#include "core/game_manager.h"
#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/body_separating/hammer_drag.h"

namespace bw {

BW_REGISTER_COMPONENT(S4SepratingBody, "S4SepratingBody")

void S4SepratingBody::describe(TypeBuilder<S4SepratingBody>& t) {
    t.sprite("OffBtn", &S4SepratingBody::OffBtn);
    t.sprite("btnOn", &S4SepratingBody::btnOn);
    t.sprite("btnoff", &S4SepratingBody::btnoff);
    t.field("count", &S4SepratingBody::count);
    // The names given here are the ones the tweens below pass as onComplete, such as "beltStop" or
    // "bodyChild". Rename a method's string in both places, or the chain ends at that step.
    t.op<&S4SepratingBody::TrailOn>("TrailOn");
    t.op<&S4SepratingBody::beltStop>("beltStop");
    t.op<&S4SepratingBody::RoboatBtn>("RoboatBtn");
    t.op<&S4SepratingBody::bodyChild>("bodyChild");
    t.op<&S4SepratingBody::Hamerdrag>("Hamerdrag");
    t.op<&S4SepratingBody::HammerAnim>("HammerAnim");
    t.op<&S4SepratingBody::NextRobot>("NextRobot");
    t.op<&S4SepratingBody::NextSceene>("NextSceene");
}

namespace {

// The gears are found by name, "ghrari1" to "ghrari19", so this must match the highest number in
// the scene.
constexpr int kGears = 19;

// Builds the scene's numbered object names: prefix "ONBtn" with n = 2 gives "ONBtn2".
std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// This helper and the ones after it do nothing when the named component is not found, so a missing
// object costs its effect but does not stop the stage.
void showSprite(Scene& s, const std::string& name, bool shown) {
    if (auto* v = s.findComponent<SpriteView>(name)) v->setEnabled(shown);
}

void setSprite(Scene& s, const std::string& name, const std::string& sprite) {
    if (auto* v = s.findComponent<SpriteView>(name)) v->setSprite(sprite);
}

void enableButton(Scene& s, const std::string& name, bool enabled) {
    if (auto* b = s.findComponent<TapButton>(name)) b->setEnabled(enabled);
}

void enableAnimation(Scene& s, const std::string& name, bool enabled) {
    if (auto* a = s.findComponent<Animation>(name)) a->setEnabled(enabled);
}

void playEmitter(Scene& s, const std::string& name) {
    if (auto* p = s.findComponent<ParticleEmitter>(name)) p->play();
}

void playSound(Scene& s, const std::string& name) {
    if (auto* a = s.findComponent<SoundSource>(name)) a->play();
}

}  // namespace

void S4SepratingBody::start() {
    count = 0;
    // The counter lives in GameManager and outlasts this component, so it has to be set back to
    // the first body here.
    GameManager::Instance().HammerCount = 1;
    showSprite(object().scene(), "HandPointing", true);
}

void S4SepratingBody::TrailOn() {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    const int hammerCount = GameManager::Instance().HammerCount;
    // The start test uses the old value and the stop test the new one, so one call does one or the
    // other: 0 to 1 starts the belt, 1 to 2 stops it and sets count back to 0.
    const int before = count;
    count++;

    if (before == 0) {
        // The belt starts.
        setSprite(s, "DownBtn", btnOn);
        // The button stays off while the boxes travel; beltStop turns it on again when their
        // six-second move ends.
        enableButton(s, "DownBtn", false);
        enableAnimation(s, "beltAnim", true);
        showSprite(s, "HandPointing", false);
        showSprite(s, "HandPointing4", false);
        if (GameObject* boxes = s.find("Boxes")) {
            if (hammerCount == 1)
                tw.move(*boxes, {.x = 0.0f,
                                 .time = 6,
                                 .ease = Ease::Linear,
                                 .onComplete = "beltStop",
                                 .callbackTarget = object().ref()});
            if (hammerCount == 4)
                tw.move(*boxes, {.x = 17.1f,
                                 .time = 6,
                                 .ease = Ease::Linear,
                                 .onComplete = "beltStop",
                                 .callbackTarget = object().ref()});
        }
        // New rotations each run: the paused ones of the first run are replaced, not resumed.
        for (int n = 1; n <= kGears; ++n)
            if (GameObject* gear = s.find(numbered("ghrari", n)))
                tw.rotate(
                    *gear,
                    {.z = -1080.0f, .speed = 360.0f, .ease = Ease::Linear, .loop = LoopMode::Loop});
    }

    if (count == 2) {
        // The belt stops.
        setSprite(s, "DownBtn", btnoff);
        // From here the belt button stays off until NextRobot has counted the third body.
        enableButton(s, "DownBtn", false);
        enableAnimation(s, "beltAnim", false);
        showSprite(s, "HandPointing", false);
        showSprite(s, "HandPointing4", false);
        showSprite(s, "HandPointing1", true);
        enableButton(s, "ONBtn1", true);
        // With HammerCount at 4 this is the stop after the last run, so the stage ends: effects
        // play and the next button comes in, already pulsing while its move waits 0.3 seconds.
        if (hammerCount == 4) {
            playEmitter(s, "task");
            playSound(s, "task");
            if (GameObject* next = s.find("nextBtn")) {
                tw.move(
                    *next,
                    {.x = 8.55f, .y = -1.55f, .time = 1, .delay = 0.3f, .ease = Ease::InOutBounce});
                tw.scale(*next, {.x = 1.15f,
                                 .y = 1.15f,
                                 .time = 1,
                                 .ease = Ease::InOutElastic,
                                 .loop = LoopMode::PingPong});
            }
        }
        for (int n = 1; n <= kGears; ++n)
            if (GameObject* gear = s.find(numbered("ghrari", n))) tw.pause(*gear);
        // Back to 0 so that the next call, after the third body, starts the belt again.
        count = 0;
    }
}

void S4SepratingBody::beltStop() {
    Scene& s = object().scene();
    // Before the last run the pointer is the one NextRobot also shows for HammerCount 4; otherwise
    // it is the plain one from start.
    showSprite(s, GameManager::Instance().HammerCount == 4 ? "HandPointing4" : "HandPointing",
               true);
    enableButton(s, "DownBtn", true);
}

// Opens up body ab, whose number is the suffix of the names used here. The button is turned off
// first, so the sequence is not started twice for one body.
void S4SepratingBody::RoboatBtn(int ab) {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    showSprite(s, numbered("HandPointing", ab), false);
    setSprite(s, numbered("ONBtn", ab), OffBtn);
    enableButton(s, numbered("ONBtn", ab), false);

    // The delays put the tweens in a row: the lower part moves from 0 to 1.5 seconds, both layers
    // turn from 1.5 to 2.5, and both hands from 2.5 to 3.5.
    if (GameObject* lower = s.find(numbered("2ndpart", ab)))
        tw.move(*lower, {.y = -1.2f, .time = 1.5f, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* left = s.find(numbered("LeftLayer", ab)))
        tw.rotate(
            *left,
            {.z = 8.5f, .time = 1, .delay = 1.5f, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* right = s.find(numbered("RightLayer", ab)))
        tw.rotate(
            *right,
            {.z = -8.5f, .time = 1, .delay = 1.5f, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* leftHand = s.find(numbered("left-hand", ab)))
        tw.rotate(
            *leftHand,
            {.z = -8.7f, .time = 1, .delay = 2.5f, .ease = Ease::Linear, .space = Space::Local});
    // Both hands finish together, so only this one carries the callback and bodyChild runs once.
    // It passes ab on, and without this object the chain stops here.
    if (GameObject* rightHand = s.find(numbered("Right-hand", ab)))
        tw.rotate(*rightHand, {.z = 8.7f,
                               .time = 1,
                               .delay = 2.5f,
                               .ease = Ease::Linear,
                               .space = Space::Local,
                               .onComplete = "bodyChild",
                               .callbackTarget = object().ref(),
                               .callbackArg = Arg::of(ab)});
}

void S4SepratingBody::bodyChild(int ab) {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    GameObject* lower = s.find(numbered("2ndpart", ab));
    // The shape becomes a child of the lower part before that part moves, so that it is carried
    // along by the lift and the tilt below.
    if (GameObject* shape = s.find(numbered("Coldshpe", ab)); shape && lower)
        shape->setParent(lower);
    if (lower) {
        tw.move(*lower, {.y = -0.48f, .time = 1.5f, .ease = Ease::Linear, .space = Space::Local});
        tw.rotate(*lower, {.z = 15.15f,
                           .time = 1.5f,
                           .delay = 1.5f,
                           .ease = Ease::Linear,
                           .space = Space::Local});
    }

    // The hammer flies in to its waiting place; after the third body there is none.
    const int hammerCount = GameManager::Instance().HammerCount;
    // The place is chosen by HammerCount, not by ab; outside 1 to 3 the lookup returns false and
    // no hammer comes.
    Vec3 waiting;
    if (!hammerWaitingPlace(hammerCount, waiting)) return;
    GameObject* hammer = s.find("hammer");
    if (!hammer) return;
    // The delay of 3 seconds lets the lower part finish its lift (1.5) and tilt (1.5) first; the
    // hammer arrives at 4.5 seconds and only then gets its drag handle.
    tw.move(*hammer, {.x = waiting.x,
                      .y = waiting.y,
                      .time = 1.5f,
                      .delay = 3,
                      .ease = Ease::InOutCubic,
                      .space = Space::Local,
                      .onComplete = "Hamerdrag",
                      .callbackTarget = object().ref()});
    // The endless pulse is created once, for the first body; later bodies take up the same tween
    // again.
    if (hammerCount == 1)
        tw.scale(*hammer,
                 {.x = -0.95f, .time = 1, .ease = Ease::InElastic, .loop = LoopMode::PingPong});
    else
        tw.resume(
            *hammer);  // the waiting pulse has stood paused since the hammer was first grabbed
}

// Runs when the hammer has reached its waiting place, so the new handle is not there to be grabbed
// during the flight in. It is added anew for each body.
void S4SepratingBody::Hamerdrag() {
    if (GameObject* hammer = object().scene().find("hammer")) hammer->add<HammerDrag>();
}

// Starts the three-second travel and, beside it, AnimStop, which waits the same three seconds. The
// routine is started before the travel end is looked up, so the stage still moves on when there is
// none. A null ab becomes an empty reference.
void S4SepratingBody::HammerAnim(GameObject* ab) {
    startRoutine(AnimStop(ab ? ab->ref() : ObjectRef{}));
    Vec2 end;
    if (!hammerTravelEnd(GameManager::Instance().HammerCount, end)) return;
    if (GameObject* hammer = object().scene().find("hammer"))
        object().scene().tweens().move(
            *hammer,
            {.x = end.x, .y = end.y, .time = 3, .ease = Ease::Linear, .space = Space::Local});
}

Routine S4SepratingBody::AnimStop(ObjectRef ab) {
    co_await seconds(3);
    Scene& s = object().scene();
    auto& tw = s.tweens();
    // The object is looked up again after the wait, through the reference; if it yields nothing,
    // only the animation and sound stops are skipped.
    if (GameObject* hammer = ab.get()) {
        if (auto* anim = hammer->get<Animation>()) anim->setEnabled(false);
        if (auto* sound = hammer->get<SoundSource>()) sound->stop();
    }
    // HammerCount still names the body just worked, because NextRobot raises it only after the
    // camera move below.
    const int n = GameManager::Instance().HammerCount;
    playEmitter(s, numbered("endtask", n));
    playSound(s, numbered("endtask", n));
    playSound(s, "ONBtn1");
    if (GameObject* body = s.find(numbered("ColdBody", n)))
        tw.move(*body,
                {.x = 1.28f, .y = -1.77f, .time = 1, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* hammer = s.find("hammer"))
        tw.move(*hammer, {.y = -6.0f, .time = 1, .ease = Ease::Linear, .space = Space::Local});
    // Both camera moves wait 1.5 seconds, longer than the one-second moves of the body and hammer
    // above. NextRobot hangs on the camera tween, so without "CameraRig" the stage does not go on.
    GameObject* camera = s.find("CameraRig");
    if (n == 1 && camera)
        tw.move(*camera, {.x = 0.82f,
                          .time = 1.5f,
                          .delay = 1.5f,
                          .ease = Ease::Linear,
                          .onComplete = "NextRobot",
                          .callbackTarget = object().ref()});
    // After the third body the camera is already at 4.8 from the second, so that tween serves as
    // the three-second wait before NextRobot. The belt button is put where the last view needs it.
    if (n == 2 || n == 3) {
        if (GameObject* belt = s.find("DownBtn")) belt->setLocalPosition({9.4f, -2.844671f, 0});
        if (camera)
            tw.move(*camera, {.x = 4.8f,
                              .time = 1.5f,
                              .delay = 1.5f,
                              .ease = Ease::Linear,
                              .onComplete = "NextRobot",
                              .callbackTarget = object().ref()});
    }
}

void S4SepratingBody::NextRobot() {
    Scene& s = object().scene();
    int& hammerCount = GameManager::Instance().HammerCount;
    // The finished body must be looked up before the counter is raised, or the name would be that
    // of the next one.
    GameObject* body = s.find(numbered("ColdBody", hammerCount));
    // As a child of "Boxes" the finished body rides along when the belt's last run moves the boxes
    // to 17.1.
    if (GameObject* boxes = s.find("Boxes"); body && boxes) body->setParent(boxes);
    if (GameObject* hammer = s.find("hammer"))
        s.tweens().rotate(*hammer,
                          {.z = 51.1f, .time = 1, .ease = Ease::Linear, .space = Space::Local});
    // This is a reference into GameManager, so the new value is seen by the whole stage. From 1 it
    // becomes 2 and "ONBtn2" opens; from 3 it becomes 4 and the belt button opens instead.
    hammerCount++;
    showSprite(s, numbered("HandPointing", hammerCount), true);
    if (hammerCount == 4)
        enableButton(s, "DownBtn", true);
    else
        enableButton(s, numbered("ONBtn", hammerCount), true);
}

void S4SepratingBody::NextSceene() {
    engine().requestScene("Sceene-7");
}

}  // namespace bw
