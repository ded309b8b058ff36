#pragma once
// Controller of the final showcase: the finished motorcycle in the colours the player chose, the
// camera's pan, and the home, replay and rate-us buttons that come in when the pan ends.
#include <string>
#include <vector>

#include "platform/component.h"

namespace bw {

class FinalScene : public Component {
    BW_COMPONENT(FinalScene)
  public:
    // Entry n is the part's sprite in colour n (0 unpainted grey, 1 red ... 6 purple).
    std::vector<std::string> backrim;
    std::vector<std::string> Frontkrim;
    std::vector<std::string> tank;

    void start() override;

    void ButtonsIn();
    void home();
    void reply();
    void RateUs();

  private:
    // Shows entry `colour` of `list` on the object's sprite view; a colour the list lacks keeps
    // the scene's sprite.
    void showColour(const char* objectName, const std::vector<std::string>& list,
                    const char* listName, int colour);
};

}  // namespace bw
