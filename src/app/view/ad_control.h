#pragma once
// The ad stand-ins as the player meets them: where the banner and the full-screen ads sit, when
// a full-screen ad may be closed, and what closes it. Drawing is the scene renderer's.
#include <optional>

#include "platform/ad_services.h"
#include "view/layout.h"

namespace bw {
class Engine;
}

namespace bw::view {

// Seconds before a full-screen ad shows its close button (a countdown runs until then).
double closeDelay(FullScreenAd kind);

struct FullScreenAdLayout {
    PixelRect card;      // the 16:9 ad over the whole window
    PixelRect close;     // the close button (or the countdown before it)
    PixelRect hit;       // where a press closes it: larger than the button, for small fingers
    PixelRect progress;  // the video ad's progress bar
};
FullScreenAdLayout fullScreenAdLayout(const PixelRect& window);

class AdControl {
  public:
    AdControl(Engine& engine, bool drawn) : engine_(engine), drawn_(drawn) {}

    bool drawn() const { return drawn_; }
    // The edge of the banner strip, when one is up and ads are drawn.
    std::optional<AdPosition> bannerSide() const;
    // A full-screen ad is on the screen and takes the input.
    bool fullScreenUp() const;
    FullScreenAd fullScreenKind() const;
    double shownFor() const;
    bool closable() const;

    // A press at a window pixel while a full-screen ad is up; true when it closed the ad.
    bool press(float px, float py, const PixelRect& window);
    // Back closes a full-screen ad at once.
    void back();
    // Once a frame: with ads drawn nowhere, a full-screen ad closes as soon as it opens, so that
    // nothing invisible holds the input.
    void update();

  private:
    Engine& engine_;
    bool drawn_;
};

}  // namespace bw::view
