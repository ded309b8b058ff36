#pragma once
// Turns a tap on a sprite into a call of a named operation on another scene object. While held
// the button scales up, shows its held sprite and plays its sounds.
#include <string>

#include "core/callback_list.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/sprite_view.h"

namespace bw {

class TapButton;
using ButtonHandlerDelegate = CallbackList<TapButton&>;

class TapButton : public Component {
    BW_COMPONENT(TapButton)
  public:
    Ref<Camera> viewCamera;
    int ObjectNumber = 0;
    std::string buttonDownSprite;
    std::string buttonUpSprite;
    std::string buttonPressedSprite;
    std::string buttonDownSound;
    std::string buttonUpSound;
    std::string buttonPressedSound;
    ObjectRef targetObject;
    std::string TouchDown;
    std::string TouchUp;
    float targetScale = 1.1f;
    float scaleTime = 0.05f;
    float pressedWaitTime = 0.3f;

    int buttonDownSpriteId = -1;
    int buttonUpSpriteId = -1;
    int buttonPressedSpriteId = -1;
    Ref<SpriteView> sprite;
    bool buttonDown = false;

    ButtonHandlerDelegate ButtonDownEvent;
    ButtonHandlerDelegate ButtonUpEvent;
    ButtonHandlerDelegate ButtonPressedEvent;
    ButtonHandlerDelegate ButtonAutoFireEvent;

    void UpdateSpriteIds();

    void onEnable() override;
    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }
    // A press at some point of it in view would start now and land on it.
    bool answersTouch() const override;

  private:
    Routine coHandleButtonPress(int fingerId);
    Routine coScale(Vec3 defaultScale, float startScale, float endScale);
    Routine LocalWaitForSeconds(float seconds);
    // Whether a press that begins at this screen point lands on the button.
    bool pressLands(Vec2 screen) const;
    bool overButton(Vec2 screen) const;
    void call(const std::string& op);
    void playSound(const std::string& clip);
    void showSprite(int id);

    int press_ = 0;        // the newest press; an older routine that sees a newer one ends quietly
    int livePresses_ = 0;  // press routines not yet ended (or cancelled)
    Vec3 restScale_{1, 1, 1};  // the button's own scale, taken when a press starts from idle
};

}  // namespace bw
