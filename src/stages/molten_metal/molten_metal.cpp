/*
 * Drives a scene in three acts: lighting three burners, carrying three batches of pieces to the
 * furnace, and the pour. Tween completions carry control from step to step; they name the next
 * method by the string it is registered under in describe(). CountFire picks the burner being lit
 * and is shared with LighterDrag, while Count, the number of crane presses, decides which table
 * row, hint and pan apply. Odd counts mean a loaded magnet bound for the furnace, even counts an
 * empty one going back for more, until count 6 leads to the wheel.
 */
#include "stages/molten_metal/molten_metal.h"

#include <cmath>
#include <iterator>
#include <string>

#include "ads/ads_manager.h"
#include "core/game_state_fields.h"
#include "core/stage_kit.h"
#include "core/tap_button.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"
#include "stages/molten_metal/lighter_drag.h"

namespace bw {

BW_REGISTER_COMPONENT(S1MoltenMetal, "S1MoltenMetal")

int S1MoltenMetal::CountFire = 0;

namespace {

// The lambda runs once while statics are initialised, and the bool exists just to trigger it. The
// accessor hands out a reference, so what goes through it reaches the live counter and not a copy.
const bool kCountFireField = [] {
    registerStateField("S1MoltenMetal.CountFire",
                       intField([]() -> int& { return S1MoltenMetal::CountFire; }));
    return true;
}();

// What each press of the crane button does. Odd presses lift a batch up to the magnet, even
// presses drop it into the furnace with a clatter and a burst from the furnace.
struct CranePress {
    const char* hint;       // hidden by the press
    bool loaded;            // the magnet holds the batch afterwards: the button shows DownBtn
    const char* sounds[2];  // the pieces whose sound sources play as the batch drops
    int first, last;        // the pieces of the batch, "p_" + first to last
    float y;                // world y the pieces move to
    float time;
};
// Row n belongs to press n + 1, so the rows must stay in the order of the presses, lift and drop
// alternating. A drop row repeats the piece range of the lift before it: press 3 lifts p_6 to p_10
// to 0.39, and press 4 sends the same five down to -1.5.
constexpr CranePress kCranePresses[] = {
    {"HandPointing3", true, {nullptr, nullptr}, 1, 5, 0.5f, 1.5f},
    {"HandPointing4", false, {"p_1", "p_2"}, 1, 5, -1.5f, 1.0f},
    {"HandPointing5", true, {nullptr, nullptr}, 6, 10, 0.39f, 1.5f},
    {"HandPointing4", false, {"p_2", "p_3"}, 6, 10, -1.5f, 1.5f},
    {"HandPointing6", true, {nullptr, nullptr}, 11, 14, 0.45f, 1.5f},
    {"HandPointing4", false, {"p_2", "p_4"}, 11, 14, -1.5f, 1.5f},
};
// Taken from the table so that the bounds checks in MagnetBtn and MagnetMovement follow its size.
// The switches on Count name their cases one by one and need their own edit when rows are added.
constexpr int kPresses = static_cast<int>(std::size(kCranePresses));

constexpr Color kDimmed{1, 1, 1, 0.4392157f};
constexpr Color kLit{1, 1, 1, 1};
// Has to agree with the end of the tween in start() and with StartPosition in LighterDrag, which
// hold the same numbers separately; otherwise the lighter would come to rest in different places.
constexpr Vec3 kLighterRest{7.88f, 0.06f, 0};
// Where the view pans to: the furnace, and the scrap heap for the second and the third batch.
constexpr float kFurnaceSide = 4.8f;
// The first batch is fetched at the literal -4.8 in CameraMove. MoveRight uses these two both as
// pan targets and in its guard, which works because the two uses share one value.
constexpr float kScrapSide2 = -2.79f;
constexpr float kScrapSide3 = -0.68f;

}  // namespace

// The onComplete strings of the tweens below refer to the names given here. A name changed on one
// side alone would break the chain of steps at that tween.
void S1MoltenMetal::describe(TypeBuilder<S1MoltenMetal>& t) {
    t.sprite("DownBtn", &S1MoltenMetal::DownBtn);
    t.sprite("UpBtn", &S1MoltenMetal::UpBtn);
    t.field("Count", &S1MoltenMetal::Count);
    t.op<&S1MoltenMetal::dragAdd>("dragAdd");
    t.op<&S1MoltenMetal::FireSatrt>("FireSatrt");
    t.op<&S1MoltenMetal::dragAdd2>("dragAdd2");
    t.op<&S1MoltenMetal::CameraMove>("CameraMove");
    t.op<&S1MoltenMetal::MagnetIndication>("MagnetIndication");
    t.op<&S1MoltenMetal::MagnetBtn>("MagnetBtn");
    t.op<&S1MoltenMetal::MagnetMovement>("MagnetMovement");
    t.op<&S1MoltenMetal::MoveLeft>("MoveLeft");
    t.op<&S1MoltenMetal::MoveRight>("MoveRight");
    t.op<&S1MoltenMetal::ThingsDown>("ThingsDown");
    t.op<&S1MoltenMetal::StopBtn>("StopBtn");
    t.op<&S1MoltenMetal::WheeLRotate>("WheeLRotate");
    t.op<&S1MoltenMetal::WheelBtn>("WheelBtn");
    t.op<&S1MoltenMetal::NextBtnIn>("NextBtnIn");
    t.op<&S1MoltenMetal::NextSceene>("NextSceene");
}

// --- small helpers: each finds its object when it is used and skips its step without it ---

void S1MoltenMetal::dim(const std::string& name) const {
    Scene& s = object().scene();
    GameObject* button = s.find(name);
    if (!button) return;
    // Paused and not stopped, so that resumeTweens can take up the same pulse when the button is
    // lit again.
    s.tweens().pause(*button);
    if (auto* view = button->get<SpriteView>()) view->color = kDimmed;
    if (auto* tap = button->get<TapButton>()) tap->setEnabled(false);
    if (auto* box = button->get<BoxCollider>()) box->setEnabled(false);
}

// Leaves tweens paused by dim() as they are; MagnetMovement decides right afterwards whether to
// start the pulse or to resume it.
void S1MoltenMetal::light(const std::string& name) const {
    Scene& s = object().scene();
    GameObject* button = s.find(name);
    if (!button) return;
    if (auto* view = button->get<SpriteView>()) view->color = kLit;
    if (auto* tap = button->get<TapButton>()) tap->setEnabled(true);
    if (auto* box = button->get<BoxCollider>()) box->setEnabled(true);
}

// The lit pan button beats gently until it is pressed.
void S1MoltenMetal::pulse(const std::string& name) const {
    Scene& s = object().scene();
    if (GameObject* button = s.find(name))
        s.tweens().scale(
            *button,
            {.x = 0.35f, .y = 0.35f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
}

void S1MoltenMetal::resumeTweens(const std::string& name) const {
    Scene& s = object().scene();
    if (GameObject* o = s.find(name)) s.tweens().resume(*o);
}

void S1MoltenMetal::parentPieces(int first, int last, const std::string& parent) const {
    Scene& s = object().scene();
    GameObject* p = s.find(parent);
    // Without the parent object the pieces keep the parent they have.
    if (!p) return;
    for (int n = first; n <= last; ++n)
        if (GameObject* o = s.find(Numbered("p_", n))) o->setParent(p);
}

// --- the stage ---

void S1MoltenMetal::start() {
    Scene& s = object().scene();
    AdsManager::ShowInterstitial();
    AdsManager::InitializeInterstitial();
    // CountFire is static and outlives this component. Left at 2 by an earlier run, it would make
    // the first burner lit end the lighter's part at once.
    CountFire = 0;
    Count = 0;
    if (GameObject* rig = s.find("CameraRig")) rig->setLocalPosition({kFurnaceSide, 0, -10});
    // The crane button waits for MagnetIndication at the end of the first pan, and LeftMove for a
    // loaded magnet.
    EnableTapButton(s, "upBtn", false);
    EnableTapButton(s, "LeftMove", false);
    if (GameObject* hint = s.find("HandPointing0")) hint->setLocalPosition({2.51f, -2.02f, 0});
    if (GameObject* lighter = s.find("LighterDrag"))
        s.tweens().move(*lighter, {.x = 7.88f,
                                   .y = 0.06f,
                                   .time = 1,
                                   .delay = 1,
                                   .ease = Ease::InOutSine,
                                   .onComplete = "dragAdd",
                                   .callbackTarget = object().ref()});
}

void S1MoltenMetal::dragAdd() {
    Scene& s = object().scene();
    // The lighter pulses at its rest place until it is grabbed.
    if (GameObject* lighter = s.find("LighterDrag"))
        s.tweens().scale(*lighter, {.x = 0.8f,
                                    .y = 0.8f,
                                    .time = 0.5f,
                                    .ease = Ease::InOutSine,
                                    .loop = LoopMode::PingPong});
}

// LighterDrag calls this after enabling the flame of burner CountFire. Hint and sound are picked
// by that same number, so dragAdd2, which raises it, has to come last.
void S1MoltenMetal::FireSatrt(GameObject* lighter) {
    Scene& s = object().scene();
    if (lighter) lighter->setLocalPosition(kLighterRest);
    ShowSprite(s, Numbered("HandPointing", CountFire), false);
    PlaySound(s, Numbered("Fire", CountFire));
    dragAdd2();
}

void S1MoltenMetal::dragAdd2() {
    Scene& s = object().scene();
    // CountFire goes 0, 1, 2 and stops there: the first two burners advance it and show the next
    // hint, while the third finds it at 2 and falls through to the end of the lighter's part.
    if (CountFire != 2) {
        ++CountFire;
        ShowSprite(s, Numbered("HandPointing", CountFire), true);
        return;
    }
    // All three burn: the lighter can no longer be grabbed and goes away below the view.
    GameObject* lighter = s.find("LighterDrag");
    if (lighter) {
        // This can run from inside dragged() of the very handle being removed. That method does
        // nothing more after its call to FireSatrt, and it has to stay that way.
        if (auto* handle = lighter->get<LighterDrag>()) lighter->remove(handle);
        if (auto* box = lighter->get<BoxCollider>()) lighter->remove(box);
        s.tweens().move(*lighter, {.y = -4,
                                   .time = 1.5f,
                                   .ease = Ease::InOutSine,
                                   .onComplete = "CameraMove",
                                   .callbackTarget = object().ref()});
    }
    PlayParticles(s, "Particle System1");
    PlayParticles(s, "Particle System2");
}

// Pans from the furnace side to the first scrap position. No crane press has happened yet, so
// MagnetIndication takes its case 0 at the end.
void S1MoltenMetal::CameraMove() {
    Scene& s = object().scene();
    if (GameObject* rig = s.find("CameraRig"))
        s.tweens().move(*rig, {.x = -4.8f,
                               .time = 2,
                               .ease = Ease::InOutSine,
                               .onComplete = "MagnetIndication",
                               .callbackTarget = object().ref()});
}

// Ends each pan to the scrap side, where the magnet is empty and Count is 0, 2 or 4. The hint
// shown is the one the next press hides, so it has to match the table: at count 2, HandPointing5
// belongs to row 2.
void S1MoltenMetal::MagnetIndication() {
    Scene& s = object().scene();
    switch (Count) {
        case 0:
            EnableTapButton(s, "upBtn", true);
            if (GameObject* buttons = s.find("MoveBtns"))
                buttons->setLocalPosition({5.87f, -0.51f, 1});
            ShowSprite(s, "HandPointing3", true);
            break;
        case 2:
            dim("RigtMove");
            EnableTapButton(s, "upBtn", true);
            ShowSprite(s, "HandPointing5", true);
            break;
        case 4:
            dim("RigtMove");
            EnableTapButton(s, "upBtn", true);
            ShowSprite(s, "HandPointing6", true);
            break;
        default:
            break;
    }
}

void S1MoltenMetal::MagnetBtn() {
    Scene& s = object().scene();
    ++Count;
    // Further presses still raise Count but do nothing else; without this check the index below
    // would run past the last row.
    if (Count > kPresses) return;
    const CranePress& press = kCranePresses[Count - 1];
    for (const char* source : press.sounds)
        if (source) PlaySound(s, source);
    if (!press.loaded) {
        PlayParticles(s, "Particle System1");
        PlayParticles(s, "Particle System2");
    }
    // Stays off while the pieces move, since another press would raise Count before MagnetMovement
    // has dealt with this one. ThingsDown enables it again after a lift, MagnetIndication after
    // the first two drops.
    EnableTapButton(s, "upBtn", false);
    ShowSprite(s, press.hint, false);
    SetSprite(s, "upBtn", press.loaded ? DownBtn : UpBtn);
    for (int n = press.first; n <= press.last; ++n)
        if (GameObject* p = s.find(Numbered("p_", n)))
            s.tweens().move(*p, {.y = press.y,
                                 .time = press.time,
                                 .ease = Ease::InOutSine,
                                 .onComplete = "MagnetMovement",
                                 .callbackTarget = object().ref()});
}

// Runs once for every piece that arrives, so several times in one frame; the repeated tween
// requests are identical to the running ones and dropped.
void S1MoltenMetal::MagnetMovement() {
    Scene& s = object().scene();
    // Keeps the index inside the table: a Count of 0 would read before the first row, and one
    // above 6 past the last.
    if (Count < 1 || Count > kPresses) return;
    const CranePress& press = kCranePresses[Count - 1];
    switch (Count) {
        case 1:
        case 3:
        case 5:
            // The magnet rides with the view, so the loaded batch travels with every pan.
            parentPieces(press.first, press.last, "magnet");
            if (GameObject* magnet = s.find("magnet"))
                if (GameObject* rig = s.find("CameraRig")) magnet->setParent(rig);
            light("LeftMove");
            // The first load starts the beat. Later loads find it paused by MoveLeft and
            // ThingsDown, so waking it is enough.
            if (Count == 1)
                pulse("LeftMove");
            else
                resumeTweens("LeftMove");
            break;
        case 2:
        case 4:
            // Ends the pieces' tie to the magnet, which rides with the view and is about to go
            // back for the next batch.
            parentPieces(press.first, press.last, "METAL");
            light("RigtMove");
            if (Count == 2)
                pulse("RigtMove");
            else
                resumeTweens("RigtMove");
            break;
        // After the last drop no pan button is lit. The magnet moves aside while iron-layer scales
        // to 1, and the end of that scaling opens the wheel.
        case 6:
            parentPieces(press.first, press.last, "METAL");
            if (GameObject* magnet = s.find("magnet"))
                s.tweens().move(*magnet, {.x = -2.25f, .time = 1.5f, .ease = Ease::Linear});
            if (GameObject* layer = s.find("iron-layer"))
                s.tweens().scale(*layer, {.x = 1,
                                          .y = 1,
                                          .time = 5,
                                          .ease = Ease::Linear,
                                          .onComplete = "WheeLRotate",
                                          .callbackTarget = object().ref()});
            break;
        default:
            break;
    }
}

// A tap that starts in the last frames of a pan ends after it, on a button that the pan's end has
// dimmed already; panning on the spot would then run that end a second time.
bool S1MoltenMetal::viewStandsAt(float x) const {
    Scene& s = object().scene();
    GameObject* rig = s.find("CameraRig");
    // The tolerance allows for a tweened float that lands slightly off its target. With no rig the
    // answer is false, and the callers test for the rig themselves.
    return rig && std::fabs(rig->position().x - x) < 1e-4f;
}

void S1MoltenMetal::MoveLeft() {
    Scene& s = object().scene();
    if (viewStandsAt(kFurnaceSide)) return;
    if (GameObject* button = s.find("LeftMove")) {
        s.tweens().pause(*button);
        // The pause can catch the pulse at any point of its beat, so the size is put back by hand.
        button->setLocalScale({0.3f, 0.3f, 1});
    }
    GameObject* rig = s.find("CameraRig");
    if (!rig) return;
    // StopBtn may have left the rig's tweens paused, so they are woken before the new pan is
    // requested.
    s.tweens().resume(*rig);
    s.tweens().move(*rig, {.x = kFurnaceSide,
                           .time = 3,
                           .ease = Ease::InOutSine,
                           .onComplete = "ThingsDown",
                           .callbackTarget = object().ref()});
}

void S1MoltenMetal::MoveRight() {
    Scene& s = object().scene();
    if ((Count == 2 && viewStandsAt(kScrapSide2)) || (Count == 4 && viewStandsAt(kScrapSide3)))
        return;
    GameObject* button = s.find("RigtMove");
    if (button) s.tweens().pause(*button);
    GameObject* rig = s.find("CameraRig");
    if (rig) s.tweens().resume(*rig);
    if (button) button->setLocalScale({0.3f, 0.3f, 1});
    if (!rig) return;
    // Count 2 fetches the second batch and count 4 the third, each from its own place; at other
    // counts no pan starts.
    if (Count == 2)
        s.tweens().move(*rig, {.x = kScrapSide2,
                               .time = 3,
                               .ease = Ease::InOutSine,
                               .onComplete = "MagnetIndication",
                               .callbackTarget = object().ref()});
    else if (Count == 4)
        s.tweens().move(*rig, {.x = kScrapSide3,
                               .time = 2,
                               .ease = Ease::InOutSine,
                               .onComplete = "MagnetIndication",
                               .callbackTarget = object().ref()});
}

// Ends each pan to the furnace, at counts 1, 3 and 5. HandPointing4 serves all three drops, as the
// even presses in the table hide it.
void S1MoltenMetal::ThingsDown() {
    Scene& s = object().scene();
    // The third batch is over the furnace: the pan buttons are done for good.
    if (Count == 5)
        if (GameObject* buttons = s.find("MoveBtns")) buttons->setLocalPosition({5.87f, -4, 1});
    dim("LeftMove");
    ShowSprite(s, "HandPointing4", true);
    EnableTapButton(s, "upBtn", true);
}

// Freezes the pan where it is without discarding it; MoveLeft and MoveRight resume the rig.
void S1MoltenMetal::StopBtn() {
    Scene& s = object().scene();
    if (GameObject* rig = s.find("CameraRig")) s.tweens().pause(*rig);
}

// Turns nothing itself: once iron-layer has its full size, this opens the wheel to a tap and shows
// its hint.
void S1MoltenMetal::WheeLRotate() {
    Scene& s = object().scene();
    EnableTapButton(s, "wheel", true);
    ShowSprite(s, "HandPointing7", true);
}

void S1MoltenMetal::WheelBtn() {
    Scene& s = object().scene();
    PlaySound(s, "p_5");
    PlayParticles(s, "Particle System3");
    ShowSprite(s, "HandPointing7", false);
    // Keeps a second tap from starting the pour again while the first one runs.
    EnableTapButton(s, "wheel", false);
    GameObject* wheel = s.find("wheel");
    if (wheel) s.tweens().rotate(*wheel, {.z = 720, .speed = 360, .ease = Ease::Linear});
    // The molten layer sinks while it pours out.
    if (GameObject* layer = s.find("iron-layer"))
        s.tweens().scale(*layer, {.x = 0.7f, .y = 0.5f, .time = 5, .ease = Ease::Linear});
    // ...and fills the mould below the spout, so the child sees where it went.
    ShowSprite(s, "MouldMetal", true);
    EnableAnimation(s, "MouldMetal", true);
    // The delay equals the time the layer takes to sink, so the wheel turns back as the pour ends.
    // The next button depends on this tween's completion.
    if (wheel)
        s.tweens().rotate(*wheel, {.z = -720,
                                   .speed = 360,
                                   .delay = 5,
                                   .ease = Ease::Linear,
                                   .onComplete = "NextBtnIn",
                                   .callbackTarget = object().ref()});
}

void S1MoltenMetal::NextBtnIn() {
    BringNextButtonIn(object().scene(), {.x = 8.35f, .y = -1.35f, .delay = 1});
}

void S1MoltenMetal::NextSceene() {
    engine().requestScene("Sceene-2");
}

}  // namespace bw
