/*
 * Follows a press from the moment it lands on the button's collider to its release, and calls the
 * target object's operations on the way. start gathers the camera, sprite view and collider;
 * update then watches for a new press and hands it to coHandleButtonPress, which tracks that one
 * finger or the mouse frame by frame. TouchDown is called once near the start, TouchUp only if the
 * press ends while on the button. buttonDown keeps further presses out, while press_, livePresses_
 * and restScale_ settle what happens when routines of two presses overlap.
 */
#include "core/tap_button.h"

#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sound_source.h"

namespace bw {

BW_REGISTER_COMPONENT(TapButton, "TapButton")

void TapButton::describe(TypeBuilder<TapButton>& t) {
    t.camera("viewCamera", &TapButton::viewCamera);
    t.field("ObjectNumber", &TapButton::ObjectNumber);
    t.sprite("buttonDownSprite", &TapButton::buttonDownSprite);
    t.sprite("buttonUpSprite", &TapButton::buttonUpSprite);
    t.sprite("buttonPressedSprite", &TapButton::buttonPressedSprite);
    t.sound("buttonDownSound", &TapButton::buttonDownSound);
    t.sound("buttonUpSound", &TapButton::buttonUpSound);
    t.sound("buttonPressedSound", &TapButton::buttonPressedSound);
    t.object("targetObject", &TapButton::targetObject);
    t.operation("TouchDown", &TapButton::TouchDown, &TapButton::targetObject);
    t.operation("TouchUp", &TapButton::TouchUp, &TapButton::targetObject);
    t.field("targetScale", &TapButton::targetScale);
    t.field("scaleTime", &TapButton::scaleTime);
    t.field("pressedWaitTime", &TapButton::pressedWaitTime);
    t.op<&TapButton::UpdateSpriteIds>("UpdateSpriteIds");
}

// A press that was unfinished when the button was disabled can leave the flag set, and update
// ignores all input while it is. A routine still alive from that press finds out through press_
// that a newer one has taken over.
void TapButton::onEnable() {
    buttonDown = false;
}

// An id of -1, given for an empty name or a missing sprite view, makes showSprite leave the
// picture as it is. The ids are looked up here and then reused, so a sprite name changed after
// start needs another call.
void TapButton::UpdateSpriteIds() {
    SpriteView* view = sprite.get();
    auto id = [&](const std::string& name) {
        if (name.empty() || !view) return -1;
        return view->spriteIdByName(name);
    };
    buttonDownSpriteId = id(buttonDownSprite);
    buttonUpSpriteId = id(buttonUpSprite);
    buttonPressedSpriteId = id(buttonPressedSprite);
}

void TapButton::start() {
    if (!viewCamera) {
        // The walk starts at the button itself and goes up through its parents, so the nearest
        // camera wins over one further up.
        for (GameObject* o = &object(); o; o = o->parent())
            if (auto* c = o->get<Camera>()) {
                viewCamera = c;
                break;
            }
        // No sprite toolkit camera rig in this engine: the scene's main camera is next.
        if (!viewCamera) viewCamera = object().scene().mainCamera();
    }
    sprite = object().get<SpriteView>();
    if (sprite) UpdateSpriteIds();
    if (!object().get<BoxCollider>()) ensureBoxCollider(object()).size.z = 0.2f;
    bool sounds = !buttonDownSound.empty() || !buttonUpSound.empty() || !buttonPressedSound.empty();
    // playOnStart is cleared so that a source added here stays silent until playSound asks for a
    // clip. A source the object already has keeps its own setting.
    if (sounds && !object().get<SoundSource>()) object().add<SoundSource>()->playOnStart = false;
}

// Looser than pressLands: only the button's own box is tested, so a press already under way is not
// lost when something else moves in front of the button.
bool TapButton::overButton(Vec2 screen) const {
    Camera* cam = viewCamera.get();
    BoxCollider* box = object().get<BoxCollider>();
    float d;
    return cam && box && box->live() && box->raycast(cam->screenRay(screen), d);
}

bool TapButton::pressLands(Vec2 screen) const {
    Camera* cam = viewCamera.get();
    BoxCollider* box = object().get<BoxCollider>();
    if (!cam || !box || !box->live()) return false;
    Ray ray = cam->screenRay(screen);
    float hit;
    if (!box->raycast(ray, hit) || hit > 100000000.0f) return false;
    // Only what the ray meets up to the button counts, with 0.01 of slack for colliders at about
    // the same depth. With the button hit at 5.0, a collider at 4.995 does not block the press and
    // one at 4.98 does.
    for (const RayHit& h : engine().physics().raycastAll(object().scene(), ray, hit)) {
        if (h.collider == box) continue;
        if (h.distance < hit - 0.01f) return false;  // something lies in front of the button
    }
    return true;
}

bool TapButton::answersTouch() const {
    if (!isActiveAndEnabled() || !started() || buttonDown) return false;
    Camera* cam = viewCamera.get();
    BoxCollider* box = object().get<BoxCollider>();
    if (!cam || !box || !box->live()) return false;
    // The search uses the same test as update, so a button covered at each point tried reports
    // that it cannot be pressed.
    return reachablePoint(*box, *cam, [&](Vec2 at) { return pressLands(at); }).has_value();
}

void TapButton::update() {
    if (buttonDown) return;
    const Input& in = engine().input();
    if (in.multiTouchEnabled()) {
        for (const Touch& t : in.touches()) {
            if (t.phase != TouchPhase::Began) continue;
            if (pressLands(t.position)) {
                // Returning at once lets one press through per frame: neither a second finger nor
                // a mouse press reported in the same frame can start another routine.
                startRoutine(coHandleButtonPress(t.fingerId));
                return;
            }
        }
    }
    // -1 marks the mouse, which coHandleButtonPress follows through mouseHeld instead of the touch
    // list.
    if (in.mouseWentDown() && pressLands(in.mousePosition())) startRoutine(coHandleButtonPress(-1));
}

void TapButton::call(const std::string& op) {
    if (op.empty() || targetObject.isNull()) return;
    engine().invoke(targetObject, op, ObjectNumber != 0 ? Arg::of(ObjectNumber) : Arg::none());
}

void TapButton::playSound(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* s = object().get<SoundSource>()) s->playOneShot(clip);
}

void TapButton::showSprite(int id) {
    if (id == -1) return;
    if (SpriteView* v = sprite.get()) v->setSpriteId(id);
}

Routine TapButton::coHandleButtonPress(int fingerId) {
    const int press = ++press_;
    buttonDown = true;
    bool held = true;
    // A press that starts while an older one is still alive (slid off, or still scaling after the
    // button was enabled again) takes the older one's rest scale, not a scale from its animation.
    if (livePresses_ == 0) restScale_ = object().localScale();
    ++livePresses_;
    // The destructor lowers the count however the routine ends: at its last line, at an early
    // co_return or when its frame is destroyed. A count left too high would stop restScale_ from
    // being taken afresh.
    struct Alive {
        int& count;
        ~Alive() { --count; }
    } alive{livePresses_};
    const Vec3 defaultScale = restScale_;
    // The pointer is not looked at during the scale-up. A tap shorter than that is found released
    // in the loop's first pass with `held` still true, so it gets both TouchDown and TouchUp.
    if (targetScale != 1.0f) co_await coScale(defaultScale, 1.0f, targetScale);
    playSound(buttonDownSound);
    showSprite(buttonDownSpriteId);
    call(TouchDown);
    ButtonDownEvent.raise(*this);

    while (true) {
        const Input& in = engine().input();
        // Starts as true so that a finger no longer in the touch list counts as released, even if
        // its Ended phase was not seen here.
        bool gone = true;
        Vec2 at;
        if (fingerId != -1) {
            for (const Touch& t : in.touches())
                if (t.fingerId == fingerId) {
                    gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                    at = t.position;
                }
        } else {
            gone = !in.mouseHeld();
            at = in.mousePosition();
        }
        // The position at release is not tested; whether the press counts is decided by `held` as
        // the last pass left it.
        if (gone) break;
        bool hit = overButton(at);
        if (held && !hit) {
            if (targetScale != 1.0f) {
                co_await coScale(defaultScale, targetScale, 1.0f);
                if (press != press_) co_return;
                // From here another press of this button may start while this one still
                // follows its pointer; that press ends this routine (see press_).
                buttonDown = false;
            }
            playSound(buttonUpSound);
            showSprite(buttonUpSpriteId);
            // Sliding off raises the event but does not call TouchUp, so the player can back out
            // of a press.
            ButtonUpEvent.raise(*this);
            held = false;
        } else if (!held && hit) {
            // Back on the button: it is this press's again, and no other may start.
            buttonDown = true;
            if (targetScale != 1.0f) co_await coScale(defaultScale, 1.0f, targetScale);
            if (press != press_) co_return;
            playSound(buttonDownSound);
            showSprite(buttonDownSpriteId);
            // Coming back raises the event again, but the target does not get a second TouchDown.
            ButtonDownEvent.raise(*this);
            held = true;
        }
        if (held) ButtonAutoFireEvent.raise(*this);
        co_await nextFrame();
        if (press != press_) co_return;
    }

    if (!held) {
        // Still needed when targetScale is 1, since the slide-off step above then leaves the flag
        // set.
        buttonDown = false;
        co_return;
    }
    if (targetScale != 1.0f) co_await coScale(defaultScale, targetScale, 1.0f);
    // Overtaken (the button was enabled again meanwhile and a new press began): that press
    // answers for the button now, so this one calls nothing and leaves the busy flag alone.
    if (press != press_) co_return;
    playSound(buttonPressedSound);
    showSprite(buttonPressedSpriteId);
    call(TouchUp);
    ButtonUpEvent.raise(*this);
    ButtonPressedEvent.raise(*this);
    // buttonDown stays set during this wait, which keeps new presses out for pressedWaitTime after
    // the call. If TouchUp or a listener has deactivated the object, the wait is skipped and the
    // button is reset straight away.
    if (object().activeInHierarchy()) co_await LocalWaitForSeconds(pressedWaitTime);
    if (press != press_) co_return;
    showSprite(buttonUpSpriteId);
    buttonDown = false;
}

// Blends linearly by the engine's real time, always from the scale passed in, so repeated calls do
// not build on each other. From 1.0 to 1.1 over 0.05 s, a frame at 0.02 s has k = 0.4 and shows
// 1.04. The line after the loop sets the exact end value, which the last frame would seldom hit.
Routine TapButton::coScale(Vec3 defaultScale, float startScale, float endScale) {
    const double started = engine().realTime();
    while (true) {
        double s = engine().realTime() - started;
        if (timeReached(s, scaleTime)) break;
        float k = scaleTime > 0 ? static_cast<float>(s / scaleTime) : 1.0f;
        k = k < 0 ? 0 : (k > 1 ? 1 : k);
        object().setLocalScale(defaultScale * (startScale + (endScale - startScale) * k));
        co_await nextFrame();
    }
    object().setLocalScale(defaultScale * endScale);
}

Routine TapButton::LocalWaitForSeconds(float seconds) {
    const double started = engine().realTime();
    while (!timeReached(engine().realTime() - started, seconds)) co_await nextFrame();
}

}  // namespace bw
