#pragma once
// Controller of the metal cooling stage: the belt brings the hot pressed bodies under three
// showers; each shower runs with its button (two taps) while the cold look of its body fades in,
// and the belt carries the cooled bodies away.
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace bw {

class S3MetalColling : public Component {
    BW_COMPONENT(S3MetalColling)
  public:
    std::string OnBtn;    // belt switch and shower button look while running
    std::string offBtn;   // the same while standing
    int count = 0;        // belt progress, 0 to 4
    int Counter1 = 0;     // showers finished
    int ShowerCount = 0;  // taps on the shower now being worked
    int ac = 0;           // the shower that NextBtn made ready last

    void start() override;

    void TrailOn();
    void beltStop();
    void ShowerBtn(int ab);
    void ShowerOff(int ab);
    void NextBtn(int ab);
    void NextSceene();

    // Fades in the cold shape and cold body of body `ab`, then gives the shower button back.
    Routine coolingBodyClor(int ab);
};

}  // namespace bw
