/*
 * Runs the cooling stage: a belt run brings the bodies in, three of them are showered one after
 * another, and a second run takes them on. TrailOn is called in turn to start and stop the belt,
 * with count holding the step. ShowerBtn is called twice for each body; between the two calls
 * coolingBodyClor fades in the cold look and ShowerOff frees the button. After a body is done the
 * camera moves and NextBtn opens the next shower, while the third body leads back to the belt
 * through beltStop.
 */
#include "stages/metal_cooling/metal_cooling.h"

#include "core/stage_kit.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw {

BW_REGISTER_COMPONENT(S3MetalColling, "S3MetalColling")

void S3MetalColling::describe(TypeBuilder<S3MetalColling>& t) {
    t.sprite("OnBtn", &S3MetalColling::OnBtn);
    t.sprite("offBtn", &S3MetalColling::offBtn);
    t.field("count", &S3MetalColling::count);
    t.field("Counter1", &S3MetalColling::Counter1);
    t.field("ShowerCount", &S3MetalColling::ShowerCount);
    t.field("ac", &S3MetalColling::ac);
    // "beltStop" and "NextBtn" are also used as onComplete names by the tweens below and must stay
    // the same in both places.
    t.op<&S3MetalColling::TrailOn>("TrailOn");
    t.op<&S3MetalColling::beltStop>("beltStop");
    t.op<&S3MetalColling::ShowerBtn>("ShowerBtn");
    t.op<&S3MetalColling::ShowerOff>("ShowerOff");
    t.op<&S3MetalColling::NextBtn>("NextBtn");
    t.op<&S3MetalColling::NextSceene>("NextSceene");
}

// The shower buttons start disabled in the scene file; the stage leaves them alone here.
void S3MetalColling::start() {
    ShowSprite(object().scene(), "HandPointing", true);
    count = 0;
    Counter1 = 0;
}

void S3MetalColling::TrailOn() {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    // Old and new values together pick the step: 0 to 1 starts, 1 to 2 stops, 2 to 3 starts, 3 to
    // 4 stops. As count is not reset here, a fifth call would do nothing but count.
    const int old = count;
    ++count;

    if (old == 0 || old == 2) {  // a belt run starts
        SetSprite(s, "DownBtn", OnBtn);
        // Off for the whole run; beltStop turns it on when the boxes arrive.
        EnableTapButton(s, "DownBtn", false);
        EnableAnimation(s, "beltAnim", true);
        ShowSprite(s, "HandPointing", false);
        ShowSprite(s, "HandPointing4", false);
        if (count == 1) {
            if (GameObject* boxes = s.find("BodyBoxes"))
                tw.move(*boxes, {.x = 19.59f,
                                 .time = 6,
                                 .ease = Ease::Linear,
                                 .onComplete = "beltStop",
                                 .callbackTarget = object().ref()});
            SpinBeltGears(s);
        }
        if (count == 3) {
            // The target is a position, not a distance: from 19.59 to 37.39 the boxes go another
            // 17.8.
            if (GameObject* boxes = s.find("BodyBoxes"))
                tw.move(*boxes, {.x = 37.39f,
                                 .time = 6,
                                 .ease = Ease::Linear,
                                 .onComplete = "beltStop",
                                 .callbackTarget = object().ref()});
            // The gears go on from where the first run left them.
            ResumeBeltGears(s);
        }
    }

    if (count == 2 || count == 4) {  // the belt stops
        ShowSprite(s, "HandPointing", false);
        ShowSprite(s, "HandPointing4", false);
        // After the first stop the belt button stays off until the third body is cool.
        EnableTapButton(s, "DownBtn", false);
        EnableTapButton(s, "DownBtn1", true);
        EnableAnimation(s, "beltAnim", false);
        SetSprite(s, "DownBtn", offBtn);
        ShowSprite(s, "HandPointing1", true);
        PauseBeltGears(s);
        if (count == 4) {
            PlayParticles(s, "Particle System4");
            PlaySound(s, "Particle System4");
            BringNextButtonIn(s, {.x = 8.55f, .y = -1.55f, .delay = 1});
        }
    }
}

// Opens the belt button for the next TrailOn. It is reached when a belt run ends and also from
// ShowerBtn after the third body.
void S3MetalColling::beltStop() {
    Scene& s = object().scene();
    ShowSprite(s, "HandPointing4", true);
    ShowSprite(s, "HandPointing", true);
    EnableTapButton(s, "DownBtn", true);
}

void S3MetalColling::ShowerBtn(int ab) {
    Scene& s = object().scene();
    auto& tw = s.tweens();
    const std::string button = Numbered("DownBtn", ab);
    // The same pair of tests as in TrailOn: the first call takes ShowerCount from 0 to 1 and
    // starts the shower, the second takes it to 2, ends the shower and resets it.
    const int old = ShowerCount;
    ++ShowerCount;

    if (old == 0) {  // the shower starts
        PlaySound(s, "Front1");
        ShowSprite(s, Numbered("HandPointing", ab), false);
        SetSprite(s, button, OnBtn);
        // Held off until ShowerOff, so that the second press cannot come before the fade is over.
        EnableTapButton(s, button, false);
        EnableAnimation(s, Numbered("LoadingBar", ab), true);
        PlayParticles(s, Numbered("Particle System", ab));
        PlayParticles(s, Numbered("SprayPArticle", ab));
        startRoutine(coolingBodyClor(ab));
    }

    if (ShowerCount == 2) {  // the body is cool
        ++Counter1;
        StopSound(s, "Front1");
        PlaySound(s, "shape1");
        PlaySound(s, Numbered("S_", ab));
        GameObject* soundPoint = s.find(Numbered("S_", ab));
        // The two burst effects are shared by the bodies and are moved to the one just cooled
        // before they play.
        for (int n = 1; n <= 2; ++n) {
            GameObject* fx = s.find(Numbered("Particle Systems", n));
            if (!fx) continue;
            if (soundPoint) {
                fx->setParent(soundPoint);
                // Set after the parent, since a local position counts from it: 0.5 above the sound
                // point.
                fx->setLocalPosition({0, 0.5f, 0});
            }
            PlayParticles(s, fx->name());
        }
        ShowSprite(s, Numbered("HandPointing", ab), false);
        SetSprite(s, button, offBtn);
        EnableTapButton(s, button, false);
        EnableAnimation(s, Numbered("LoadingBar", ab), false);
        StopParticles(s, Numbered("Particle System", ab));
        StopParticles(s, Numbered("SprayPArticle", ab));

        // ab travels with the camera tween, so NextBtn can open shower ab + 1 once the view has
        // arrived.
        if (Counter1 == 1) {
            if (GameObject* cam = s.find("CameraRig"))
                tw.move(*cam, {.x = 0.82f,
                               .time = 1.5f,
                               .ease = Ease::Linear,
                               .onComplete = "NextBtn",
                               .callbackTarget = object().ref(),
                               .callbackArg = Arg::of(ab)});
        }
        if (Counter1 == 2) {
            if (GameObject* sw = s.find("DownBtn")) sw->setLocalPosition({9.4f, -2.844671f, 0});
            if (GameObject* cam = s.find("CameraRig"))
                tw.move(*cam, {.x = 4.8f,
                               .time = 1.5f,
                               .ease = Ease::Linear,
                               .onComplete = "NextBtn",
                               .callbackTarget = object().ref(),
                               .callbackArg = Arg::of(ab)});
        }
        // There is no further body, so the belt button opens instead. The count stands at 2 here,
        // and the next TrailOn starts the second run.
        if (Counter1 == 3) beltStop();
        ShowerCount = 0;
    }
}

Routine S3MetalColling::coolingBodyClor(int ab) {
    Scene& s = object().scene();
    const std::string shape = Numbered("Coldshpe", ab);
    const std::string body = Numbered("ColdBody", ab);
    co_await seconds(1);
    while (true) {
        // Looked up again on each pass, because the scene may change during the waits.
        auto* shapeView = s.findComponent<SpriteView>(shape);
        // Only the cold shape's alpha ends the fade; without it there is nothing to wait for.
        if (!shapeView || shapeView->color.a >= 1) break;
        // From alpha 0 this takes 143 steps, since 142 x 0.007 = 0.994 is still below 1; with 0.01
        // seconds between steps the fade lasts at least about 1.4 seconds.
        shapeView->color = {1, 1, 1, shapeView->color.a + 0.007f};
        if (auto* bodyView = s.findComponent<SpriteView>(body))
            bodyView->color = {1, 1, 1, bodyView->color.a + 0.007f};
        co_await seconds(0.01);
    }
    co_await seconds(2);
    // Reached also when the shape is missing, so the button opens again and the stage can go on.
    ShowerOff(ab);
}

void S3MetalColling::ShowerOff(int ab) {
    Scene& s = object().scene();
    ShowSprite(s, Numbered("HandPointing", ab), true);
    EnableTapButton(s, Numbered("DownBtn", ab), true);
}

void S3MetalColling::NextBtn(int ab) {
    Scene& s = object().scene();
    // After body 1 this is 2, which opens "DownBtn2" and shows "HandPointing2".
    ac = ab + 1;
    ShowSprite(s, Numbered("HandPointing", ac), true);
    EnableTapButton(s, Numbered("DownBtn", ac), true);
}

void S3MetalColling::NextSceene() {
    engine().requestScene("Sceene-4");
}

}  // namespace bw
