#pragma once
// A grown-up's question before anything leaves the game: a sum of two numbers from 5 to 19,
// answered with two digits on a number pad. Only the right answer opens the link; a wrong one,
// the close button and Back close the panel. While it is open its full-view blocker takes every
// press, so nothing under it answers.
//
// The panel's objects, found by name: the keys "GateDigit" + 0 to 9 (tap buttons whose
// operations are `Digit`, with the key's number, and `Zero` for the 0 key, whose number 0 would
// send no argument), "GateClose" (`Close`), the question's glyphs "GateQuestion" + 0 to 5 and
// the answer's boxes "GateAnswer" + 0 and 1, laid out in one centred row as the sum needs them,
// and the typed digits "GateTyped" + 0 and 1 in the boxes.
//
// Every sum has two digits (10 to 38), and the answer is judged when its second digit is typed,
// never sooner, so the pad gives nothing away (a leading 0 is a digit like any other, and "07"
// is wrong), and random tapping passes one time in a hundred.
#include <string>
#include <vector>

#include "platform/component.h"

namespace bw {

class Random;
class Scene;

class ParentalGate : public Component {
    BW_COMPONENT(ParentalGate)
  public:
    ObjectRef Panel;                  // the panel and its blocker; inactive until asked
    std::vector<std::string> digits;  // the sprite of each digit, 0 to 9
    std::string plus;                 // the sprite of "+"
    std::string equals;               // the sprite of "="

    static constexpr int kLowest = 5;    // the two numbers of the sum lie in 5..19,
    static constexpr int kHighest = 19;  // so the answer always has two digits (10..38)

    // The links out of the game go through here: with the build's gate on, through the scene's
    // gate (a scene without one keeps its links shut); with it off, the link opens at once.
    // `guards` names the link in the trace ("rate us").
    static void openLink(Engine& engine, const std::string& guards, const std::string& url);
    // The scene's gate, if it has one.
    static ParentalGate* in(const Scene& scene);
    // Whether Back belongs to a gate of the scene now: it is open, or the Back hold that closed
    // it (or that was down when it opened) has not been let go yet.
    static bool holdsBack(const Scene& scene);

    // Shows the panel with a new question; the right answer opens `url`. Ignored while open.
    void ask(const std::string& guards, const std::string& url);
    bool isOpen() const { return open_; }
    int first() const { return a_; }
    int second() const { return b_; }
    const std::string& typed() const { return typed_; }

    void Digit(int ab);
    void Zero();
    void Close();

    void update() override;
    bool wantsUpdate() const override { return true; }

  private:
    Random& numbers();
    void type(int digit);
    void shut();
    void layOutQuestion();
    GameObject* part(const std::string& name) const;
    std::string digitSprite(int digit) const;  // empty, and one error line, when there is none

    bool open_ = false;
    bool backHeldOver_ = false;  // the Back hold now down must end before Back closes the panel
    std::string guards_;
    std::string url_;
    int a_ = 0, b_ = 0;
    std::string typed_;
};

}  // namespace bw
