#pragma once
// The two belt stages (pressing and cooling) on their real scenes, played as a child plays them.
#include <string>

#include "support/real_scene.h"

namespace bw::test {

class BeltStage : public RealScene {
  public:
    explicit BeltStage(const std::string& sceneName) {
        tapFrames = 8;  // the button scales back, then calls its operation
        loadNow(sceneName);
    }
};

// Belt run 1 and its stop, as a child plays them: the switch, the wait for the boxes, the switch.
inline void playFirstRun(BeltStage& st) {
    st.tap("DownBtn");
    EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7))
        << "the boxes never arrived";
    st.tap("DownBtn");
}

// The three presses, two taps on each wheel, up to the switch for the last run.
inline void playPresses(BeltStage& st) {
    for (int n = 1; n <= 3; ++n) {
        std::string wheel = "wheel" + std::to_string(n);
        EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled(wheel); }, 3))
            << wheel << " never came on";
        st.tap(wheel);
        EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled(wheel); }, 6))
            << wheel << " never came back";
        st.tap(wheel);
    }
    EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 1));
}

// The three showers, two taps on each button, up to the switch for the last run.
inline void playShowers(BeltStage& st) {
    for (int n = 1; n <= 3; ++n) {
        std::string button = "DownBtn" + std::to_string(n);
        EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled(button); }, 3))
            << button << " never came on";
        st.tap(button);
        EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled(button); }, 7))
            << button << " never came back";
        st.tap(button);
    }
    EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 1));
}

// Belt run 2 and its stop: the stage's end, with the next button flying in. It goes as run 1.
inline void playLastRun(BeltStage& st) {
    playFirstRun(st);
}

}  // namespace bw::test
