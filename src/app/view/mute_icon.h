#pragma once
// The small speaker that shows for a moment when the player mutes the sound or brings it back
// (M on the desktop, the page's mute button), crossed while muted. Every front end draws it as
// the last quad of its frame, over the game.
#include <optional>

namespace bw {
class Engine;
}

namespace bw::view {

struct FrameView;

inline constexpr const char* kSoundOnSprite = "ui_sound_on";
inline constexpr const char* kSoundOffSprite = "ui_sound_off";

class MuteIcon {
  public:
    static constexpr double kShownSeconds = 2.0;
    static constexpr double kFadeSeconds = 0.3;  // at the end of those two

    // The sound was muted, or brought back, now: traced as an `app` `mute` event with the new
    // value, and the icon shows from this frame.
    void toggled(Engine& engine, bool muted);
    // Adds the icon to the frame while it shows (on game time).
    void addTo(FrameView& view, Engine& engine) const;

  private:
    std::optional<double> since_;
    bool muted_ = false;
};

}  // namespace bw::view
