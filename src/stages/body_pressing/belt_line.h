#pragma once
// What the two conveyor belt stages (pressing and cooling) do alike to the objects of their
// scenes, found by name at the moment of use. A name the scene lacks writes one log line and
// the step is skipped.
#include <string>
#include <string_view>

namespace bw {
class Scene;
}

namespace bw::belt {

// The belt's gears: "ghrari" + 1 to 19.
constexpr int kGearCount = 19;

// Each gear turns about z towards -1080 degrees at 360 degrees a second, linear, looping. On a
// gear whose rotation is paused this starts a new rotation in its place.
void spinGears(Scene& scene);
void pauseGears(Scene& scene);
void resumeGears(Scene& scene);

void showSprite(Scene& scene, std::string_view name, bool shown);
void setSprite(Scene& scene, std::string_view name, const std::string& sprite);
void enableTapButton(Scene& scene, std::string_view name, bool enabled);
void enableAnimation(Scene& scene, std::string_view name, bool enabled);
void playParticles(Scene& scene, std::string_view name);
void stopParticles(Scene& scene, std::string_view name);
void playSound(Scene& scene, std::string_view name);
void stopSound(Scene& scene, std::string_view name);

// The end of a belt stage: "nextBtn" flies in after a second and keeps pulsing.
void bringNextButton(Scene& scene);

// "HandPointing" + 2 and the like.
inline std::string numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

}  // namespace bw::belt
