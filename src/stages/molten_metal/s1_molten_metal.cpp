/*
 * Leads the player from the first burner to the request for the next scene as a chain of button
 * presses and tween completions. A press starts movements, their completion calls a method by its
 * registered name, and that method enables the button for the following press. CountFire, shared
 * with LighterDrag, covers the lighter's part; from then on Count alone tells the crane methods
 * where the stage stands. One full round is lift, pan to the furnace, drop and pan back, with the
 * buttons not in turn switched off so that the order holds. The third drop skips the way back and
 * prepares the pour.
 */
#include "stages/molten_metal/s1_molten_metal.h"

#include <cmath>
#include <iterator>
#include <string>

#include "ads/ads_manager.h"
#include "core/game_state_fields.h"
#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/molten_metal/lighter_drag.h"

namespace bw {

BW_REGISTER_COMPONENT(S1MoltenMetal, "S1MoltenMetal")

int S1MoltenMetal::CountFire = 0;

namespace {

// Registers the counter as a side effect of initialising a static, so no call from elsewhere is
// needed. Returning int& matters: a plain int would give the registry a value cut off from
// CountFire.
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
// Indexed by Count - 1, so inserting or swapping rows shifts the meaning of each later press. The
// lift and drop of one batch must name the same pieces: presses 5 and 6 both cover p_11 to p_14,
// first up to 0.45 and then down to -1.5.
constexpr CranePress kCranePresses[] = {
    {"HandPointing3", true, {nullptr, nullptr}, 1, 5, 0.5f, 1.5f},
    {"HandPointing4", false, {"p_1", "p_2"}, 1, 5, -1.5f, 1.0f},
    {"HandPointing5", true, {nullptr, nullptr}, 6, 10, 0.39f, 1.5f},
    {"HandPointing4", false, {"p_2", "p_3"}, 6, 10, -1.5f, 1.5f},
    {"HandPointing6", true, {nullptr, nullptr}, 11, 14, 0.45f, 1.5f},
    {"HandPointing4", false, {"p_2", "p_4"}, 11, 14, -1.5f, 1.5f},
};
// The cast gives a signed value to compare with the int Count, and the limit follows the table
// when it changes.
constexpr int kPresses = static_cast<int>(std::size(kCranePresses));

constexpr Color kDimmed{1, 1, 1, 0.4392157f};
constexpr Color kLit{1, 1, 1, 1};
// The same place is written out in start() and in LighterDrag::start(), so a new rest position has
// to be entered in all three.
constexpr Vec3 kLighterRest{7.88f, 0.06f, 0};
// Where the view pans to: the furnace, and the scrap heap for the second and the third batch.
constexpr float kFurnaceSide = 4.8f;
// The pan for the first batch goes to -4.8, written directly in CameraMove; these two serve
// MoveRight at counts 2 and 4.
constexpr float kScrapSide2 = -2.79f;
constexpr float kScrapSide3 = -0.68f;

// Used for both moving and parenting the pieces, so the two steps build the same object names: 7
// gives p_7.
std::string piece(int n) {
    return "p_" + std::to_string(n);
}

}  // namespace

// Tween completions reach the methods through these strings, not through the C++ names, so
// renaming a method means keeping its string in step with the onComplete entries below.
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

GameObject* S1MoltenMetal::find(const std::string& name) const {
    return object().scene().find(name);
}

// Switches just the drawing of the sprite; the object stays in the scene and can still be found
// and moved.
void S1MoltenMetal::setHintShown(const std::string& name, bool shown) const {
    if (auto* view = object().scene().findComponent<SpriteView>(name)) view->setEnabled(shown);
}

// Touches neither colour, collider nor tweens, unlike dim() and light(), so a button switched off
// here keeps its look.
void S1MoltenMetal::setTapButtonEnabled(const std::string& name, bool enabled) const {
    if (auto* button = object().scene().findComponent<TapButton>(name)) button->setEnabled(enabled);
}

// Sounds are addressed by the object that carries the source, which is why the pour can borrow the
// sound of p_5.
void S1MoltenMetal::playSound(const std::string& name) const {
    if (auto* source = object().scene().findComponent<SoundSource>(name)) source->play();
}

void S1MoltenMetal::playParticles(const std::string& name) const {
    if (auto* emitter = object().scene().findComponent<ParticleEmitter>(name)) emitter->play();
}

void S1MoltenMetal::dim(const std::string& name) const {
    GameObject* button = find(name);
    if (!button) return;
    // The pulse is held, not ended, because MagnetMovement resumes it for the next batch instead
    // of starting a new one.
    object().scene().tweens().pause(*button);
    if (auto* view = button->get<SpriteView>()) view->color = kDimmed;
    if (auto* tap = button->get<TapButton>()) tap->setEnabled(false);
    if (auto* box = button->get<BoxCollider>()) box->setEnabled(false);
}

// Undoes the colour, tap and collider changes of dim() but not its pause. The caller has to follow
// with pulse() or resumeTweens(), or the button would stay still.
void S1MoltenMetal::light(const std::string& name) const {
    GameObject* button = find(name);
    if (!button) return;
    if (auto* view = button->get<SpriteView>()) view->color = kLit;
    if (auto* tap = button->get<TapButton>()) tap->setEnabled(true);
    if (auto* box = button->get<BoxCollider>()) box->setEnabled(true);
}

// The lit pan button beats gently until it is pressed.
void S1MoltenMetal::pulse(const std::string& name) const {
    if (GameObject* button = find(name))
        object().scene().tweens().scale(
            *button,
            {.x = 0.35f, .y = 0.35f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
}

// Wakes the beat that pulse() started in the first round and that a press or dim() has paused
// since.
void S1MoltenMetal::resumeTweens(const std::string& name) const {
    if (GameObject* o = find(name)) object().scene().tweens().resume(*o);
}

void S1MoltenMetal::parentPieces(int first, int last, const std::string& parent) const {
    GameObject* p = find(parent);
    // A missing parent leaves the whole range where it is; a missing piece is skipped and the rest
    // still move over. Both ends of the range are included.
    if (!p) return;
    for (int n = first; n <= last; ++n)
        if (GameObject* o = find(piece(n))) o->setParent(p);
}

// --- the stage ---

void S1MoltenMetal::start() {
    AdsManager::ShowInterstitial();
    AdsManager::InitializeInterstitial();
    // A static keeps its value from one scene run to the next, so the reset makes the lighter
    // begin at Fire0 each time.
    CountFire = 0;
    Count = 0;
    if (GameObject* rig = find("CameraRig")) rig->setLocalPosition({kFurnaceSide, 0, -10});
    // Both buttons are opened later by the step that needs them: upBtn when the view reaches the
    // scrap, LeftMove when the first batch hangs on the magnet.
    setTapButtonEnabled("upBtn", false);
    setTapButtonEnabled("LeftMove", false);
    if (GameObject* hint = find("HandPointing0")) hint->setLocalPosition({2.51f, -2.02f, 0});
    if (GameObject* lighter = find("LighterDrag"))
        object().scene().tweens().move(*lighter, {.x = 7.88f,
                                                  .y = 0.06f,
                                                  .time = 1,
                                                  .delay = 1,
                                                  .ease = Ease::InOutSine,
                                                  .onComplete = "dragAdd",
                                                  .callbackTarget = object().ref()});
}

// Runs when the lighter has arrived. A grab ends this pulse in LighterDrag::pointerDown, and
// released() starts a slower one of its own.
void S1MoltenMetal::dragAdd() {
    // The lighter pulses at its rest place until it is grabbed.
    if (GameObject* lighter = find("LighterDrag"))
        object().scene().tweens().scale(*lighter, {.x = 0.8f,
                                                   .y = 0.8f,
                                                   .time = 0.5f,
                                                   .ease = Ease::InOutSine,
                                                   .loop = LoopMode::PingPong});
}

void S1MoltenMetal::FireSatrt(GameObject* lighter) {
    if (lighter) lighter->setLocalPosition(kLighterRest);
    // Hint and sound belong to the burner just lit, so both are addressed before dragAdd2 moves
    // CountFire on. For the second burner these are HandPointing1 and Fire1, and HandPointing2 is
    // shown next.
    setHintShown("HandPointing" + std::to_string(CountFire), false);
    playSound("Fire" + std::to_string(CountFire));
    dragAdd2();
}

void S1MoltenMetal::dragAdd2() {
    // The value 2 is the last burner, so CountFire is not raised past it and three calls complete
    // this part.
    if (CountFire != 2) {
        ++CountFire;
        setHintShown("HandPointing" + std::to_string(CountFire), true);
        return;
    }
    // All three burn: the lighter can no longer be grabbed and goes away below the view.
    GameObject* lighter = find("LighterDrag");
    if (lighter) {
        // The handle goes first so that no drag can pull the lighter back while it leaves. The
        // call may come from that handle's own dragged(), which must not use the handle after
        // FireSatrt returns.
        if (auto* handle = lighter->get<LighterDrag>()) lighter->remove(handle);
        if (auto* box = lighter->get<BoxCollider>()) lighter->remove(box);
        // The view starts moving when this tween ends, so the lighter is gone before the crane
        // part begins.
        object().scene().tweens().move(*lighter, {.y = -4,
                                                  .time = 1.5f,
                                                  .ease = Ease::InOutSine,
                                                  .onComplete = "CameraMove",
                                                  .callbackTarget = object().ref()});
    }
    playParticles("Particle System1");
    playParticles("Particle System2");
}

// Leaves the furnace for the scrap side. The crane button is still off during this pan and is
// enabled by MagnetIndication on arrival.
void S1MoltenMetal::CameraMove() {
    if (GameObject* rig = find("CameraRig"))
        object().scene().tweens().move(*rig, {.x = -4.8f,
                                              .time = 2,
                                              .ease = Ease::InOutSine,
                                              .onComplete = "MagnetIndication",
                                              .callbackTarget = object().ref()});
}

// Prepares the next lift once the view stands at the scrap. Just the even counts 0, 2 and 4 have a
// case, since an odd count means the magnet is loaded and ThingsDown is the step that follows.
void S1MoltenMetal::MagnetIndication() {
    switch (Count) {
        case 0:
            setTapButtonEnabled("upBtn", true);
            if (GameObject* buttons = find("MoveBtns"))
                buttons->setLocalPosition({5.87f, -0.51f, 1});
            setHintShown("HandPointing3", true);
            break;
        case 2:
            // The pan back is over, so its button is closed until the next drop lights it again.
            dim("RigtMove");
            setTapButtonEnabled("upBtn", true);
            setHintShown("HandPointing5", true);
            break;
        case 4:
            dim("RigtMove");
            setTapButtonEnabled("upBtn", true);
            setHintShown("HandPointing6", true);
            break;
        default:
            break;
    }
}

void S1MoltenMetal::MagnetBtn() {
    // Raised first, so the rest of the method and the completions that follow see the number of
    // this press. The first press makes it 1 and uses row 0.
    ++Count;
    if (Count > kPresses) return;
    const CranePress& press = kCranePresses[Count - 1];
    for (const char* source : press.sounds)
        if (source) playSound(source);
    if (!press.loaded) {
        playParticles("Particle System1");
        playParticles("Particle System2");
    }
    // Guards the order of steps: MagnetMovement reads Count when the pieces arrive, and a press in
    // between would make it act on the wrong row.
    setTapButtonEnabled("upBtn", false);
    setHintShown(press.hint, false);
    if (auto* view = object().scene().findComponent<SpriteView>("upBtn"))
        view->setSprite(press.loaded ? DownBtn : UpBtn);
    // The whole batch moves together, and the stage goes on through the completions of these
    // tweens; a piece that is not found simply adds none.
    for (int n = press.first; n <= press.last; ++n)
        if (GameObject* p = find(piece(n)))
            object().scene().tweens().move(*p, {.y = press.y,
                                                .time = press.time,
                                                .ease = Ease::InOutSine,
                                                .onComplete = "MagnetMovement",
                                                .callbackTarget = object().ref()});
}

// Runs once for every piece that arrives, so several times in one frame; the repeated tween
// requests are identical to the running ones and dropped.
void S1MoltenMetal::MagnetMovement() {
    // Protects the row lookup below, which needs a count from 1 to 6.
    if (Count < 1 || Count > kPresses) return;
    const CranePress& press = kCranePresses[Count - 1];
    switch (Count) {
        case 1:
        case 3:
        case 5:
            // The magnet rides with the view, so the loaded batch travels with every pan.
            parentPieces(press.first, press.last, "magnet");
            if (GameObject* magnet = find("magnet"))
                if (GameObject* rig = find("CameraRig")) magnet->setParent(rig);
            light("LeftMove");
            // Starting the beat is needed once per button. From count 3 on it exists already and
            // is merely paused.
            if (Count == 1)
                pulse("LeftMove");
            else
                resumeTweens("LeftMove");
            break;
        case 2:
        case 4:
            // The pieces leave the magnet before RigtMove is lit, so the magnet goes back without
            // them.
            parentPieces(press.first, press.last, "METAL");
            light("RigtMove");
            if (Count == 2)
                pulse("RigtMove");
            else
                resumeTweens("RigtMove");
            break;
        case 6:
            parentPieces(press.first, press.last, "METAL");
            if (GameObject* magnet = find("magnet"))
                object().scene().tweens().move(*magnet,
                                               {.x = -2.25f, .time = 1.5f, .ease = Ease::Linear});
            // The wheel is opened by the end of this scaling, not by the magnet's move, which is
            // the shorter of the two.
            if (GameObject* layer = find("iron-layer"))
                object().scene().tweens().scale(*layer, {.x = 1,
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
    GameObject* rig = find("CameraRig");
    // An exact comparison could miss a pan that ended a rounding error away from its target. The
    // world position is tested, while start() sets the local one.
    return rig && std::fabs(rig->position().x - x) < 1e-4f;
}

void S1MoltenMetal::MoveLeft() {
    if (viewStandsAt(kFurnaceSide)) return;
    if (GameObject* button = find("LeftMove")) {
        object().scene().tweens().pause(*button);
        // A paused pulse keeps whatever size it had, up to 0.35, so the button is returned to 0.3
        // here.
        button->setLocalScale({0.3f, 0.3f, 1});
    }
    GameObject* rig = find("CameraRig");
    if (!rig) return;
    // Without this a rig held by StopBtn would still have its earlier tweens paused when the new
    // pan is added.
    object().scene().tweens().resume(*rig);
    object().scene().tweens().move(*rig, {.x = kFurnaceSide,
                                          .time = 3,
                                          .ease = Ease::InOutSine,
                                          .onComplete = "ThingsDown",
                                          .callbackTarget = object().ref()});
}

void S1MoltenMetal::MoveRight() {
    // Each count is checked against its own target. At count 4 a view at -2.79 is therefore free
    // to pan, and just -0.68 counts as having arrived.
    if ((Count == 2 && viewStandsAt(kScrapSide2)) || (Count == 4 && viewStandsAt(kScrapSide3)))
        return;
    GameObject* button = find("RigtMove");
    if (button) object().scene().tweens().pause(*button);
    GameObject* rig = find("CameraRig");
    if (rig) object().scene().tweens().resume(*rig);
    if (button) button->setLocalScale({0.3f, 0.3f, 1});
    if (!rig) return;
    // The third batch lies nearer to the furnace than the second, and its pan takes 2 instead of
    // 3. Both end in MagnetIndication, which reads the same Count.
    if (Count == 2)
        object().scene().tweens().move(*rig, {.x = kScrapSide2,
                                              .time = 3,
                                              .ease = Ease::InOutSine,
                                              .onComplete = "MagnetIndication",
                                              .callbackTarget = object().ref()});
    else if (Count == 4)
        object().scene().tweens().move(*rig, {.x = kScrapSide3,
                                              .time = 2,
                                              .ease = Ease::InOutSine,
                                              .onComplete = "MagnetIndication",
                                              .callbackTarget = object().ref()});
}

void S1MoltenMetal::ThingsDown() {
    // The third batch is over the furnace: the pan buttons are done for good.
    if (Count == 5)
        if (GameObject* buttons = find("MoveBtns")) buttons->setLocalPosition({5.87f, -4, 1});
    // Closes LeftMove before the crane button opens, so the drop is the one step on offer while
    // the view stands at the furnace.
    dim("LeftMove");
    setHintShown("HandPointing4", true);
    setTapButtonEnabled("upBtn", true);
}

// Holds the view midway. The pan's completion does not come while it is paused; a press handled by
// MoveLeft or MoveRight wakes the rig again.
void S1MoltenMetal::StopBtn() {
    if (GameObject* rig = find("CameraRig")) object().scene().tweens().pause(*rig);
}

// Called when iron-layer has finished scaling, so the wheel cannot be tapped before the metal is
// ready.
void S1MoltenMetal::WheeLRotate() {
    setTapButtonEnabled("wheel", true);
    setHintShown("HandPointing7", true);
}

void S1MoltenMetal::WheelBtn() {
    playSound("p_5");
    playParticles("Particle System3");
    setHintShown("HandPointing7", false);
    // The wheel takes one tap; a repeat would restart the sinking layer and queue its turns twice.
    setTapButtonEnabled("wheel", false);
    GameObject* wheel = find("wheel");
    if (wheel)
        object().scene().tweens().rotate(*wheel, {.z = 720, .speed = 360, .ease = Ease::Linear});
    // The molten layer sinks while it pours out.
    if (GameObject* layer = find("iron-layer"))
        object().scene().tweens().scale(*layer,
                                        {.x = 0.7f, .y = 0.5f, .time = 5, .ease = Ease::Linear});
    // ...and fills the mould below the spout, so the child sees where it went.
    if (GameObject* metal = find("MouldMetal")) {
        // View and animation are enabled separately, so the mould still shows its metal when it
        // has no animation.
        if (auto* view = metal->get<SpriteView>()) view->setEnabled(true);
        if (auto* fill = metal->get<Animation>()) fill->setEnabled(true);
    }
    // Waits out the 5 that the layer needs to sink, then turns the wheel back by the same 720.
    // NextBtnIn hangs on this second turn, so the way onward appears after the pour.
    if (wheel)
        object().scene().tweens().rotate(*wheel, {.z = -720,
                                                  .speed = 360,
                                                  .delay = 5,
                                                  .ease = Ease::Linear,
                                                  .onComplete = "NextBtnIn",
                                                  .callbackTarget = object().ref()});
}

void S1MoltenMetal::NextBtnIn() {
    GameObject* next = find("nextBtn");
    if (!next) return;
    object().scene().tweens().move(
        *next, {.x = 8.35f, .y = -1.35f, .time = 1, .delay = 1, .ease = Ease::InOutBounce});
    // Runs beside the move on the same object: the beat has no delay, while the move waits 1
    // before it brings the button in.
    object().scene().tweens().scale(
        *next,
        {.x = 1.15f, .y = 1.15f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
}

void S1MoltenMetal::NextSceene() {
    engine().requestScene("Sceene-2");
}

}  // namespace bw
