#pragma once
// The process-wide game state: counters and colour choices that outlive scene loads.

namespace bw {

class GameManager {
  public:
    static GameManager& Instance();

    int HammerCount = 0;
    int toolsCount = 0;
    int ScrewCount = 0;
    int SetCount = 0;
    int partCount = 0;
    bool Rect1 = false;
    bool Rect2 = false;
    bool Rect3 = false;
    int tankcolor = 0;
    int backRim = 0;
    int FrontRim = 0;

  private:
    GameManager() = default;
};

}  // namespace bw
