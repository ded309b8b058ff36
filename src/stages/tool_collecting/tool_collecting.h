#pragma once
// Controller of the tool collecting stage: resets the tool count, hides the title and drops
// items from above in two endless streams, tools and unwanted ones, until the box is full.
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"

namespace bw {

class S5CooletingTools : public Component {
    BW_COMPONENT(S5CooletingTools)
  public:
    ObjectRef Qamar;   // newest item of the stream puttar
    ObjectRef Qamar2;  // newest item of the stream puttar2
    int Jpphi = 0;     // number in the name of puttar's next item
    int Jpphi2 = 0;    // number in the name of puttar2's next item

    // Items that fall this far below the bottom of the view are gone for good.
    static constexpr float kGoneBelowView = 2.0f;

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    void NextLevel();
    void removeObj();

    // Whether the stage is done and the streams have ended for good.
    bool streamsOver() const { return streamsOver_; }
    // Items still falling that the controller watches.
    size_t fallingCount() const { return falling_.size(); }

  private:
    Routine logo();
    Routine puttar();
    Routine puttar2();
    // One item of a stream: a copy of the template with sprite "Sceen_4/f_" + k, k from
    // [firstSprite, lastSprite], named prefix + number, falling straight down.
    GameObject* dropItem(const char* templateName, int firstSprite, int lastSprite,
                         const char* prefix, int& number);
    bool streamMayGoOn();

    bool streamsOver_ = false;
    std::vector<ObjectRef> falling_;
};

}  // namespace bw
