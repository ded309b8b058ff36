#pragma once
// Controller of the molten metal stage: three burners lit with the lighter, three batches of scrap
// carried by the magnet crane from the scrap side to the furnace, then the pour by the wheel.
#include <string>

#include "platform/component.h"

namespace bw {

class GameObject;

class S1MoltenMetal : public Component {
    BW_COMPONENT(S1MoltenMetal)
  public:
    std::string DownBtn;   // crane button look while the magnet holds a batch
    std::string UpBtn;     // crane button look while the magnet is empty
    int Count = 0;         // crane button presses in this scene
    static int CountFire;  // the burner to light next; shared with the lighter

    void start() override;

    // The lighter.
    void dragAdd();
    void FireSatrt(GameObject* lighter);
    void dragAdd2();
    // The crane.
    void CameraMove();
    void MagnetIndication();
    void MagnetBtn();
    void MagnetMovement();
    void MoveLeft();
    void MoveRight();
    void ThingsDown();
    void StopBtn();
    // The pour.
    void WheeLRotate();
    void WheelBtn();
    void NextBtnIn();
    void NextSceene();

  private:
    // A dimmed button is greyed out and takes no touch; a lit one is bright and takes it.
    void dim(const std::string& name) const;
    void light(const std::string& name) const;
    void pulse(const std::string& name) const;
    void resumeTweens(const std::string& name) const;
    void parentPieces(int first, int last, const std::string& parent) const;
    bool viewStandsAt(float x) const;
};

}  // namespace bw
