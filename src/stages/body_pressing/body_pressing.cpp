/*
 * Runs the pressing stage as a chain of taps and tween callbacks, with count as the record of
 * progress. TrailOn raises it to 1, 2, 6 and 7 as the belt starts and stops; WheelBtn raises it to
 * 3, 4 and 5 as the presses finish. Each press takes two calls of WheelBtn with WheelOff between
 * them, and after the first two a camera move leads to NextWheel. The callback strings given to
 * the tweens must match the names in describe.
 */
#include "stages/body_pressing/body_pressing.h"

#include "core/stage_kit.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace bw {

BW_REGISTER_COMPONENT(S2BodyMaking, "S2BodyMaking")

void S2BodyMaking::describe(TypeBuilder<S2BodyMaking>& t) {
    t.sprite("OnBtn", &S2BodyMaking::OnBtn);
    t.sprite("offBtn", &S2BodyMaking::offBtn);
    t.field("count", &S2BodyMaking::count);
    t.field("wheelCount", &S2BodyMaking::wheelCount);
    t.sprite("Green", &S2BodyMaking::Green);
    t.sprite("Red", &S2BodyMaking::Red);
    t.op<&S2BodyMaking::TrailOn>("TrailOn");
    t.op<&S2BodyMaking::beltStop>("beltStop");
    t.op<&S2BodyMaking::WheelBtn>("WheelBtn");
    t.op<&S2BodyMaking::WheelOff>("WheelOff");
    t.op<&S2BodyMaking::NextWheel>("NextWheel");
    t.op<&S2BodyMaking::NextSceene>("NextSceene");
}

// Both counters go back to 0, since TrailOn knows the first run by a count of 0. The wheels stay
// locked until TrailOn opens wheel1 and NextWheel the other two.
void S2BodyMaking::start() {
    Scene& s = object().scene();
    startRoutine(blinkEffect());
    ShowSprite(s, "HandPointing", true);
    count = 0;
    wheelCount = 0;
    EnableTapButton(s, "wheel1", false);
    EnableTapButton(s, "wheel2", false);
    EnableTapButton(s, "wheel3", false);
}

// The six green lamps: lit for 0.5 s, dark for 0.2 s, for as long as the scene lives.
Routine S2BodyMaking::blinkEffect() {
    Scene& s = object().scene();
    co_await seconds(0.1);
    for (int n = 1; n <= 6; ++n) ShowSprite(s, Numbered("green_", n), true);
    co_await seconds(0.5);
    for (int n = 1; n <= 6; ++n) ShowSprite(s, Numbered("green_", n), false);
    // This 0.1 s and the 0.1 s at the head of the next round make up the 0.2 s of dark; with the
    // 0.5 s of light a round takes 0.7 s.
    co_await seconds(0.1);
    startRoutine(blinkEffect());
}

// The raised count picks the step: 1 and 6 start a run, 2 and 7 end it. From 2 to 5 WheelBtn does
// the counting while the switch is locked; a tap let through at 3 would make 4 and put the presses
// out of step.
void S2BodyMaking::TrailOn() {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    const int old = count;
    ++count;

    if (old == 0) {  // belt run 1
        SetSprite(s, "DownBtn", OnBtn);
        EnableTapButton(s, "DownBtn", false);
        EnableAnimation(s, "beltAnim", true);
        ShowSprite(s, "HandPointing", false);
        if (GameObject* boxes = s.find("BodyBoxes"))
            tw.move(*boxes, {.x = 19.18f,
                             .time = 6,
                             .ease = Ease::Linear,
                             .onComplete = "beltStop",
                             .callbackTarget = object().ref()});
        SpinBeltGears(s);
    }

    if (count == 2 || count == 7) {  // belt stop
        ShowSprite(s, "HandPointing", false);
        ShowSprite(s, "HandPointing4", false);
        EnableTapButton(s, "DownBtn", false);
        EnableAnimation(s, "beltAnim", false);
        SetSprite(s, "DownBtn", offBtn);
        ShowSprite(s, "HandPointing1", true);
        EnableTapButton(s, "wheel1", true);
        PauseBeltGears(s);
        if (count == 7) {
            PlayParticles(s, "Particle System4");
            PlaySound(s, "Particle System4");
            BringNextButtonIn(s, {.x = 8.55f, .y = -1.55f, .delay = 1});
        }
    }

    if (count == 6) {  // belt run 2
        SetSprite(s, "DownBtn", OnBtn);
        EnableTapButton(s, "DownBtn", false);
        EnableAnimation(s, "beltAnim", true);
        ShowSprite(s, "HandPointing4", false);
        if (GameObject* boxes = s.find("BodyBoxes"))
            tw.move(*boxes, {.x = 37.38f,
                             .time = 6,
                             .ease = Ease::Linear,
                             .onComplete = "beltStop",
                             .callbackTarget = object().ref()});
        // New rotations in place of the paused ones of the first run.
        SpinBeltGears(s);
    }
}

// Called when the boxes reach their place, while the belt animation and gears are still going. It
// unlocks the switch, and the next TrailOn stops them. Count is 1 after the first run and 6 after
// the second, which picks the hint.
void S2BodyMaking::beltStop() {
    Scene& s = object().scene();
    ShowSprite(s, count == 6 ? "HandPointing4" : "HandPointing", true);
    EnableTapButton(s, "DownBtn", true);
}

// ab is the number of the press and the suffix of its objects: 2 works wheel2, nedeel2 and
// DepthMask2. wheelCount is shared by the three presses, which relies on one wheel being unlocked
// at a time.
void S2BodyMaking::WheelBtn(int ab) {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    const std::string wheel = Numbered("wheel", ab);
    ++wheelCount;
    ShowSprite(s, Numbered("HandPointing", ab), false);

    if (wheelCount == 1) {  // the press starts: needles up, hot metal, mask slides away
        // Locked while the mask slides for 5 s. The end of that slide calls WheelOff, which
        // unlocks the wheel, so a press without its mask would stay at the first tap.
        EnableTapButton(s, wheel, false);
        if (GameObject* needle = s.find(Numbered("nedeel", ab)))
            tw.rotate(*needle, {.z = -70, .time = 2, .ease = Ease::Linear});
        if (GameObject* needle = s.find(Numbered("lowneddel", ab)))
            tw.rotate(*needle, {.z = -70, .time = 2, .ease = Ease::Linear});
        PlayParticles(s, Numbered("RawMetalAnim", ab));
        PlaySound(s, Numbered("RawMetalAnim", ab));
        if (GameObject* w = s.find(wheel))
            tw.rotate(*w, {.z = 620, .speed = 260, .ease = Ease::Linear});
        // Only the first use of a press finds its mask: WheelOff deactivates it.
        if (GameObject* mask = s.find(Numbered("DepthMask", ab)))
            tw.move(*mask, {.y = 1.2f,
                            .time = 5,
                            .ease = Ease::Linear,
                            .space = Space::Local,
                            .onComplete = "WheelOff",
                            .callbackTarget = object().ref(),
                            .callbackArg = Arg::of(ab)});
    }

    if (wheelCount == 2) {  // the shape is done
        // Raised before the tests below, so they see 3, 4 or 5 for the first, second or third
        // press.
        ++count;
        if (GameObject* needle = s.find(Numbered("nedeel", ab)))
            tw.rotate(*needle, {.z = 30, .time = 1, .ease = Ease::Linear});
        if (GameObject* needle = s.find(Numbered("lowneddel", ab)))
            tw.rotate(*needle, {.z = 63, .time = 1, .ease = Ease::Linear});
        PlaySound(s, Numbered("S_", ab));
        PlaySound(s, "shape1");
        // The sparkles always burst at the press just finished.
        GameObject* shapePoint = s.find(Numbered("S_", ab));
        for (int n = 1; n <= 3; ++n)
            if (GameObject* fx = s.find(Numbered("Particle System", n)); fx && shapePoint) {
                // Parent first, then position: the local zero is measured from the new parent. If
                // the S_ object is not found, the sparkles play where they are.
                fx->setParent(shapePoint);
                fx->setLocalPosition({0, 0, 0});
            }
        for (int n = 1; n <= 3; ++n) PlayParticles(s, Numbered("Particle System", n));
        EnableTapButton(s, wheel, false);
        StopParticles(s, Numbered("RawMetalAnim", ab));
        StopSound(s, Numbered("RawMetalAnim", ab));
        if (GameObject* w = s.find(wheel))
            tw.rotate(*w, {.z = -620, .speed = 260, .ease = Ease::Linear});

        if (count == 3) {
            if (GameObject* cam = s.find("CameraRig"))
                tw.move(*cam, {.x = 0.82f,
                               .time = 1.5f,
                               .ease = Ease::Linear,
                               .onComplete = "NextWheel",
                               .callbackTarget = object().ref()});
        }
        if (count == 4) {
            // The switch is moved while still locked; the third press unlocks it.
            if (GameObject* sw = s.find("DownBtn")) sw->setLocalPosition({9.4f, -2.844671f, 0});
            if (GameObject* cam = s.find("CameraRig"))
                tw.move(*cam, {.x = 4.8f,
                               .time = 1.5f,
                               .ease = Ease::Linear,
                               .onComplete = "NextWheel",
                               .callbackTarget = object().ref()});
        }
        if (count == 5) {
            ShowSprite(s, "HandPointing4", true);
            EnableTapButton(s, "DownBtn", true);
        }
        // The next wheel's first tap must count as 1 again.
        wheelCount = 0;
    }
}

// Hands the wheel back for its second tap. The wheel is chosen by count, not by ab: its number is
// count minus 1, so a count of 3 unlocks wheel2.
void S2BodyMaking::WheelOff(int ab) {
    Scene& s = object().scene();
    if (GameObject* mask = s.find(Numbered("DepthMask", ab))) mask->setActive(false);
    ShowSprite(s, Numbered("HandPointing", ab), true);
    // Only the wheel just worked comes back; a finished one stays still.
    if (count == 2) EnableTapButton(s, "wheel1", true);
    if (count == 3) EnableTapButton(s, "wheel2", true);
    if (count == 4) EnableTapButton(s, "wheel3", true);
}

// Runs when the camera has arrived, so the next wheel cannot be tapped during the move.
void S2BodyMaking::NextWheel() {
    Scene& s = object().scene();
    if (count == 3) {
        ShowSprite(s, "HandPointing2", true);
        EnableTapButton(s, "wheel2", true);
    }
    if (count == 4) {
        ShowSprite(s, "HandPointing3", true);
        EnableTapButton(s, "wheel3", true);
    }
}

void S2BodyMaking::NextSceene() {
    engine().requestScene("Sceene-5");
}

}  // namespace bw
