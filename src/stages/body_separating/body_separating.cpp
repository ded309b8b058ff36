/*
 * Takes three bodies through the same cycle, with HammerCount in GameManager as the shared record
 * of which one is due. RoboatBtn leads by tween callbacks to bodyChild and Hamerdrag; the
 * HammerDrag added there calls HammerAnim on a hit, AnimStop closes the work, and the camera's
 * move ends in NextRobot, which raises HammerCount. The belt runs before the first body, at 1, and
 * after the third, at 4. The callback strings must match the names in describe.
 */
#include "stages/body_separating/body_separating.h"

#include "core/game_manager.h"
#include "core/stage_kit.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "stages/body_separating/hammer_drag.h"

namespace bw {

BW_REGISTER_COMPONENT(S4SepratingBody, "S4SepratingBody")

void S4SepratingBody::describe(TypeBuilder<S4SepratingBody>& t) {
    t.sprite("OffBtn", &S4SepratingBody::OffBtn);
    t.sprite("btnOn", &S4SepratingBody::btnOn);
    t.sprite("btnoff", &S4SepratingBody::btnoff);
    t.field("count", &S4SepratingBody::count);
    t.op<&S4SepratingBody::TrailOn>("TrailOn");
    t.op<&S4SepratingBody::beltStop>("beltStop");
    t.op<&S4SepratingBody::RoboatBtn>("RoboatBtn");
    t.op<&S4SepratingBody::bodyChild>("bodyChild");
    t.op<&S4SepratingBody::Hamerdrag>("Hamerdrag");
    t.op<&S4SepratingBody::HammerAnim>("HammerAnim");
    t.op<&S4SepratingBody::NextRobot>("NextRobot");
    t.op<&S4SepratingBody::NextSceene>("NextSceene");
}

void S4SepratingBody::start() {
    count = 0;
    // HammerDrag reads this number as well, and a full stage leaves it at 4, so it goes back to 1
    // here.
    GameManager::Instance().HammerCount = 1;
    ShowSprite(object().scene(), "HandPointing", true);
}

// The first tap of a pair starts the belt and the second stops it. HammerCount tells the two runs
// apart: 1 brings the boxes to x 0, 4 carries them on to 17.1. At another value the boxes would
// not move, and beltStop would not come to unlock the switch.
void S4SepratingBody::TrailOn() {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    const int hammerCount = GameManager::Instance().HammerCount;
    const int before = count;
    count++;

    if (before == 0) {
        // The belt starts.
        SetSprite(s, "DownBtn", btnOn);
        EnableTapButton(s, "DownBtn", false);
        EnableAnimation(s, "beltAnim", true);
        ShowSprite(s, "HandPointing", false);
        ShowSprite(s, "HandPointing4", false);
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
        SpinBeltGears(s);
    }

    if (count == 2) {
        // The belt stops.
        SetSprite(s, "DownBtn", btnoff);
        EnableTapButton(s, "DownBtn", false);
        EnableAnimation(s, "beltAnim", false);
        ShowSprite(s, "HandPointing", false);
        ShowSprite(s, "HandPointing4", false);
        ShowSprite(s, "HandPointing1", true);
        EnableTapButton(s, "ONBtn1", true);
        if (hammerCount == 4) {
            PlayParticles(s, "task");
            PlaySound(s, "task");
            BringNextButtonIn(
                s, {.x = 8.55f, .y = -1.55f, .delay = 0.3f, .pulse = Ease::InOutElastic});
        }
        PauseBeltGears(s);
        // Back to 0, so the next tap starts a run again.
        count = 0;
    }
}

// Called when the boxes arrive, with the belt and gears still turning: it unlocks the switch so
// that the next TrailOn can stop them.
void S4SepratingBody::beltStop() {
    Scene& s = object().scene();
    ShowSprite(s, GameManager::Instance().HammerCount == 4 ? "HandPointing4" : "HandPointing",
               true);
    EnableTapButton(s, "DownBtn", true);
}

// The delays chain the robot's moves: the lower part moves from 0 to 1.5 s, the layers turn from
// 1.5 to 2.5 s and the hands from 2.5 to 3.5 s. The right hand's tween alone carries the callback,
// so bodyChild comes at 3.5 s; a changed time has to be carried through the later delays.
void S4SepratingBody::RoboatBtn(int ab) {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    ShowSprite(s, Numbered("HandPointing", ab), false);
    SetSprite(s, Numbered("ONBtn", ab), OffBtn);
    EnableTapButton(s, Numbered("ONBtn", ab), false);

    if (GameObject* lower = s.find(Numbered("2ndpart", ab)))
        tw.move(*lower, {.y = -1.2f, .time = 1.5f, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* left = s.find(Numbered("LeftLayer", ab)))
        tw.rotate(
            *left,
            {.z = 8.5f, .time = 1, .delay = 1.5f, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* right = s.find(Numbered("RightLayer", ab)))
        tw.rotate(
            *right,
            {.z = -8.5f, .time = 1, .delay = 1.5f, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* leftHand = s.find(Numbered("left-hand", ab)))
        tw.rotate(
            *leftHand,
            {.z = -8.7f, .time = 1, .delay = 2.5f, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* rightHand = s.find(Numbered("Right-hand", ab)))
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
    GameObject* lower = s.find(Numbered("2ndpart", ab));
    // The shape has to hang from the lower part before that part moves, so that it is lifted and
    // tilted with it.
    if (GameObject* shape = s.find(Numbered("Coldshpe", ab)); shape && lower)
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
    Vec3 waiting;
    if (!hammerWaitingPlace(hammerCount, waiting)) return;
    GameObject* hammer = s.find("hammer");
    if (!hammer) return;
    // The 3 s delay is the 1.5 s lift plus the 1.5 s tilt, so the hammer sets out once the body is
    // in place and lands at 4.5 s.
    tw.move(*hammer, {.x = waiting.x,
                      .y = waiting.y,
                      .time = 1.5f,
                      .delay = 3,
                      .ease = Ease::InOutCubic,
                      .space = Space::Local,
                      .onComplete = "Hamerdrag",
                      .callbackTarget = object().ref()});
    if (hammerCount == 1)
        tw.scale(*hammer,
                 {.x = -0.95f, .time = 1, .ease = Ease::InElastic, .loop = LoopMode::PingPong});
    else
        tw.resume(
            *hammer);  // the waiting pulse has stood paused since the hammer was first grabbed
}

// Each body needs a new handle, since a hit removes the old one. Adding it as the hammer lands
// lets its start() pick the let-go place for the current HammerCount.
void S4SepratingBody::Hamerdrag() {
    if (GameObject* hammer = object().scene().find("hammer")) hammer->add<HammerDrag>();
}

// The hammer travels for the same 3 s that AnimStop waits, so the two times must change together.
// The routine outlives this call and the hammer may be gone when it wakes, so it is given an
// ObjectRef, not the pointer.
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
    if (GameObject* hammer = ab.get()) {
        if (auto* anim = hammer->get<Animation>()) anim->setEnabled(false);
        if (auto* sound = hammer->get<SoundSource>()) sound->stop();
    }
    // Still the number of the body just worked: it rises in NextRobot, which comes 3 s from here,
    // after the camera's 1.5 s delay and 1.5 s move. The body's own 1 s move is over by then.
    const int n = GameManager::Instance().HammerCount;
    PlayParticles(s, Numbered("endtask", n));
    PlaySound(s, Numbered("endtask", n));
    PlaySound(s, "ONBtn1");
    if (GameObject* body = s.find(Numbered("ColdBody", n)))
        tw.move(*body,
                {.x = 1.28f, .y = -1.77f, .time = 1, .ease = Ease::Linear, .space = Space::Local});
    if (GameObject* hammer = s.find("hammer"))
        tw.move(*hammer, {.y = -6.0f, .time = 1, .ease = Ease::Linear, .space = Space::Local});
    GameObject* camera = s.find("CameraRig");
    if (n == 1 && camera)
        tw.move(*camera, {.x = 0.82f,
                          .time = 1.5f,
                          .delay = 1.5f,
                          .ease = Ease::Linear,
                          .onComplete = "NextRobot",
                          .callbackTarget = object().ref()});
    if (n == 2 || n == 3) {
        if (GameObject* belt = s.find("DownBtn")) belt->setLocalPosition({9.4f, -2.844671f, 0});
        // For the third body the camera is already at 4.8, but the move still has to run, as its
        // end is what calls NextRobot.
        if (camera)
            tw.move(*camera, {.x = 4.8f,
                              .time = 1.5f,
                              .delay = 1.5f,
                              .ease = Ease::Linear,
                              .onComplete = "NextRobot",
                              .callbackTarget = object().ref()});
    }
}

// hammerCount is a reference, so the increment writes to GameManager, and its place matters: the
// body is looked up by the old number, the hint and button by the new one. After body 1, ColdBody1
// joins Boxes and ONBtn2 opens; after body 3 the count is 4 and the belt switch opens instead.
void S4SepratingBody::NextRobot() {
    Scene& s = object().scene();
    int& hammerCount = GameManager::Instance().HammerCount;
    GameObject* body = s.find(Numbered("ColdBody", hammerCount));
    if (GameObject* boxes = s.find("Boxes"); body && boxes) body->setParent(boxes);
    if (GameObject* hammer = s.find("hammer"))
        s.tweens().rotate(*hammer,
                          {.z = 51.1f, .time = 1, .ease = Ease::Linear, .space = Space::Local});
    hammerCount++;
    ShowSprite(s, Numbered("HandPointing", hammerCount), true);
    if (hammerCount == 4)
        EnableTapButton(s, "DownBtn", true);
    else
        EnableTapButton(s, Numbered("ONBtn", hammerCount), true);
}

void S4SepratingBody::NextSceene() {
    engine().requestScene("Sceene-7");
}

}  // namespace bw
