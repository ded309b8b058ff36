#pragma once
// Controller of the main menu: brings the Play and rate-us buttons in, swings the rate-us button
// and blinks its lights, opens the privacy panel and the exit dialog, and fills the loading bar
// before the first stage.
#include "platform/component.h"
#include "platform/easing.h"
#include "platform/routine.h"

namespace bw {

class MAinScript : public Component {
    BW_COMPONENT(MAinScript)
  public:
    ObjectRef Policy;      // the privacy panel; inactive until shown
    ObjectRef CloseBtns;   // closes the privacy panel; inactive until shown
    ObjectRef FillingBar;  // the loading bar's filling, whose width grows
    ObjectRef LoadingBg;   // the loading screen; inactive until Play

    bool check = false;  // Back is armed: it opens the exit dialog
    bool isOk = false;   // Play was pressed: the loading bar runs

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    void PlayBtn();
    void Rateus();
    void PrivacyPolicy();
    void CloseBtn();
    void No();
    void yes();
    void RateRotate();

    static constexpr float kFullBar = 9.6f;           // width of the full loading bar
    static constexpr float kFillSpeed = 1.5f;         // units a second
    static constexpr float kExitDialogAway = -8.28f;  // the exit dialog's place off screen

  private:
    Routine blinkEffect();
    void showLights(bool on);
    // The tap buttons of Play and rate us and the privacy button.
    void setMenuButtons(bool enabled);
    void moveExitDialog(float x, float time, Ease ease);

    bool exitDialogOut_ = false;  // Back brought the exit dialog in and no answer has sent it away
};

}  // namespace bw
